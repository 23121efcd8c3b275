/*
 * Hands the command line to MainB::Main and returns its exit status.
 */
#include "Startup.h"

int main(int argc, char **argv)
{
    return MainB::Main(argc, argv);
}

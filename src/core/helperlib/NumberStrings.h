#pragma once
// Numbers read from and written as text, for the string tool. Every value is 32
// bits wide; a text that does not hold one is told apart by ok, never by a value
// that a valid text could also give.
#include <QString>
#include <cstdint>
#include <string>

namespace HelperLib {

// One to eight hexadecimal digits (either case, blanks around ignored) as a 32-bit
// value: "FFFFFFFF" is -1 with ok true; "GG", "" and nine digits give ok false.
int32_t KelHexToNum(const QString &text, bool &ok);
// The lowest digits bits of value as binary digits, the highest first.
std::string KelNumToBitStr(uint32_t value, int digits);

// A decimal number: an optional sign and decimal digits, blanks around ignored. Any
// value from -2147483648 to 4294967295 fits 32 bits (a value above 2147483647 is
// taken as its unsigned form); anything else gives ok false.
uint32_t DecimalToNum(const QString &text, bool &ok);
// Upper-case hexadecimal digits of the value, without leading zeros ("0" for 0).
QString NumToHex(uint32_t value);

} // namespace HelperLib

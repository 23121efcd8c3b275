/*
 * Keeps one presence flag per component, indexed by the Component value, which is why kKnown lists
 * the components in enum order. LoadDll sets a flag from NX7_ABSENT, ComponentPresent reads it and
 * ReleaseComponents clears them all.
 */
#include "Components.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdlib>

namespace MainB {
namespace {

struct Known {
    Component component;
    const char *library;
    const char *shortName;
};

constexpr std::array<Known, 6> kKnown{{
    {Component::Helper, "Kel32.DLL", "kel"},
    {Component::Unlha, "UnLha32.DLL", "unlha"},
    {Component::Ish, "Ish32.DLL", "ish"},
    {Component::Unzip, "UnZip32.DLL", "unzip"},
    {Component::Cab, "CAB32.DLL", "cab"},
    {Component::Pim, "Pim.DLL", "pim"},
}};

std::array<bool, 6> g_present{};

bool reportedAbsent(const Known &k)
{
    // The variable is read anew on each call; each name is trimmed and compared without case
    // against both the library name and the short name.
    const QStringList absent = QString::fromLocal8Bit(std::getenv("NX7_ABSENT")).split(u',', Qt::SkipEmptyParts);
    for (const QString &a : absent) {
        const QString name = a.trimmed();
        if (name.compare(QLatin1String(k.library), Qt::CaseInsensitive) == 0
            || name.compare(QLatin1String(k.shortName), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool ComponentPresent(Component c)
{
    return g_present[static_cast<size_t>(c)];
}

bool LoadDll(std::string_view name)
{
    for (const Known &k : kKnown) {
        if (QString::fromUtf8(name.data(), qsizetype(name.size())).compare(QLatin1String(k.library), Qt::CaseInsensitive) == 0) {
            bool &flag = g_present[static_cast<size_t>(k.component)];
            flag = !reportedAbsent(k);
            return flag;
        }
    }
    // A name that matches no known library sets no flag and reports absence.
    return false;
}

void ReleaseComponents()
{
    g_present.fill(false);
}

} // namespace MainB

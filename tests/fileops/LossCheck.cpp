/*
 * Compares three snapshots and returns the first loss as text, or an empty string if there is
 * none. Every destination file must exist in the original with the same content. Each original
 * file not listed as vanished must be whole in the source or present at the destination, and each
 * original link must remain by name on either side.
 */
#include "LossCheck.h"

std::string FindLoss(const TreeSnapshot &original, const TreeSnapshot &inSource, const TreeSnapshot &atDest,
                     bool sourceMustStay, const std::set<std::string> &vanished)
{
    for (const auto &[rel, content] : atDest.files) {
        const auto it = original.files.find(rel);
        if (it == original.files.end())
            return "unexpected file at the destination: " + rel;
        if (it->second != content)
            return "partial file under its final name: " + rel;
    }
    for (const auto &[rel, content] : original.files) {
        if (vanished.count(rel))
            continue;
        const auto kept = inSource.files.find(rel);
        const bool whole = kept != inSource.files.end() && kept->second == content;
        if (sourceMustStay && !whole)
            return "source changed: " + rel;
        // Presence is enough here because the first loop already rejected any destination file
        // whose content differs.
        if (!whole && !atDest.files.count(rel))
            return "lost: " + rel;
    }
    for (const auto &[rel, target] : original.links) {
        if (!inSource.links.count(rel) && !atDest.links.count(rel))
            return "lost link: " + rel;
    }
    return {};
}

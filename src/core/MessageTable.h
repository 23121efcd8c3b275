#pragma once
// The numbered user messages: negative codes are the program's own, positive codes
// run-time error numbers, codes below -1000 a count of failed items.
#include <QString>
#include <optional>
#include <string_view>

namespace MainB {

// The text of a code. With detail present (any value) the table is not consulted.
QString MessageText(int code, const std::optional<QString> &detail = std::nullopt);
// The text for a positive run-time error number.
QString RunTimeErrorText(int number);
// Shows the message in a critical box titled "NX7" after restoring the pointer and a beep.
void ShowMessage(int code, const std::optional<QString> &detail = std::nullopt);
// ShowMessage of code for one item: the message, then the item (a path or name,
// bytes) on a line of its own, so the user learns which one failed.
void ShowItemMessage(int code, std::string_view item);
// ShowMessage of code with the system's own reason on a line of its own (the table's
// text alone when reason is empty).
void ShowMessageWithReason(int code, const QString &reason);

} // namespace MainB

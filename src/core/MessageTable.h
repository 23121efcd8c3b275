#pragma once
// The numbered user messages: negative codes are the program's own, positive codes
// run-time error numbers, codes below -1000 a count of failed items.
#include <QString>
#include <optional>

namespace MainB {

// The text of a code. With detail present (any value) the table is not consulted.
QString MessageText(int code, const std::optional<QString> &detail = std::nullopt);
// The text for a positive run-time error number.
QString RunTimeErrorText(int number);
// Shows the message in a critical box titled "NX7" after restoring the pointer and a beep.
void ShowMessage(int code, const std::optional<QString> &detail = std::nullopt);

} // namespace MainB

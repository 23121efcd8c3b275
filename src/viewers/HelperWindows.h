#pragma once
// The helper library's two display windows: a read-only text window and a hex dump
// window. Both are modeless, owned by owner, closed by Esc, and free themselves.
#include <QString>
#include <string_view>

class QWidget;

namespace HelperLib {

QWidget *KelText(QWidget *owner, const QString &title, const QString &text);
// The dump of bytes (their offsets counted from 0) in a fixed-pitch font.
QWidget *KelDump(QWidget *owner, std::string_view bytes, const QString &title);

} // namespace HelperLib

/*
 * Keeps the bytes set last, and bytes() maps the current text back against them through
 * NameCodec::fromShown.
 */
#include "ByteLineEdit.h"

#include "NameCodec.h"

ByteLineEdit::ByteLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void ByteLineEdit::setBytes(const std::string &bytes)
{
    m_bytes = bytes;
    setText(NameCodec::display(bytes));
}

std::string ByteLineEdit::bytes() const
{
    return NameCodec::fromShown(text(), m_bytes);
}

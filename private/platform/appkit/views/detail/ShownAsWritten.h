#pragma once

#include <QString>
#include <QTextDocument>

#include <string>

// Texts of the application that Qt would read as more than text: a tool tip that looks
// like rich text is drawn as markup ("<b>", "&amp;" and "&lt;" lose their letters), and
// a window title's "[*]" is Qt's placeholder for the modified mark, which it removes.
namespace detail::ShownAsWritten {

// A tool tip that Qt shows as written: one Qt would take for rich text is handed over
// as rich text of the same letters, its line breaks and runs of spaces kept.
inline QString toolTip(const std::string& text)
{
  const QString plain = QString::fromStdString(text);
  if (!Qt::mightBeRichText(plain))
    return plain;
  return QStringLiteral("<p style=\"white-space:pre\">") + plain.toHtmlEscaped() + QStringLiteral("</p>");
}

// A window title that the desktop shows as written: each "[*]" doubled, which Qt turns
// back into one.
inline QString windowTitle(const std::string& text)
{
  QString title = QString::fromStdString(text);
  title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return title;
}

} // namespace detail::ShownAsWritten

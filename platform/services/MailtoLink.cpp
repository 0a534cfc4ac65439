/*
 * Builds a mailto: link from a message, turning an HTML body into plain text first. Line breaks
 * are normalised before percent-encoding, since afterwards they are no longer plain characters.
 */
#include "platform/services/MailtoLink.h"

#include <QByteArray>
#include <QString>
#include <QTextDocumentFragment>
#include <QUrl>

namespace services {

namespace {

// Mail programs expect the body's line breaks as CR LF.
std::string withNetworkLineBreaks(const std::string& text)
{
    std::string converted;
    converted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR before LF is skipped because the LF writes both: "a\nb" and "a\r\nb" each become
        // "a\r\nb". A CR standing alone is copied as it is.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            converted += '\r';
        converted += text[i];
    }
    return converted;
}

std::string encoded(const std::string& text, const QByteArray& keep = {})
{
    return QUrl::toPercentEncoding(QString::fromStdString(text), keep).toStdString();
}

} // namespace

std::string MailtoLink::plainTextOfHTML(const std::string& html)
{
    QString text = QTextDocumentFragment::fromHtml(QString::fromStdString(html)).toPlainText();
    // Line and paragraph separators stand for <br> and block ends.
    text.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    return text.toStdString();
}

std::string MailtoLink::build(const MailMessage& message)
{
    std::string link = "mailto:";
    for (std::size_t i = 0; i < message.toRecipients.size(); ++i) {
        if (i > 0)
            link += ',';
        // "@" stays readable, but a comma within a recipient becomes %2C and so is not taken for
        // the separator.
        link += encoded(message.toRecipients[i], "@");
    }
    std::string query;
    // The first value given opens the query with '?', so a message without a subject starts with
    // "?body=". The name is not encoded.
    auto add = [&query](const char* name, const std::string& value) {
        query += query.empty() ? '?' : '&';
        query += name;
        query += '=';
        query += encoded(value);
    };
    if (!message.subject.empty())
        add("subject", message.subject);
    // Converted before the emptiness test, so markup that shows no text adds no body.
    std::string body = message.bodyIsHTML ? plainTextOfHTML(message.body) : message.body;
    if (!body.empty())
        add("body", withNetworkLineBreaks(body));
    return link + query;
}

} // namespace services

/*
 * Encodes byte by byte through Qt's QByteArray, so a space becomes %20.
 */
#include "platform/base/UrlEncoding.h"

#include <QByteArray>

namespace base {

std::string UrlEncoding::percentEncoded(const std::string& text)
{
    return QByteArray::fromStdString(text).toPercentEncoding().toStdString();
}

} // namespace base

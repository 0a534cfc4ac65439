/*
 * Parses JSON text with Qt and copies the result into a JsonValue tree that holds no Qt types.
 * parse sends text that starts with a bracket or brace straight to QJsonDocument, and wraps other
 * text in an array first. The converters valueOf, arrayOf and objectOf then call each other down
 * the tree, and strings go through utf8Of. Syntax errors come back as no value, with a message and
 * an offset into the caller's text.
 */
#include "platform/base/JsonReader.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <limits>

namespace base {

namespace {

// QString::toUtf8 turns a lone surrogate (from "\ud800" in the text) into '?'; the replacement
// character says better that something was lost.
QString withLoneSurrogatesReplaced(const QString& text)
{
    // result stays null until the first lone surrogate, so text without one is returned as it
    // came. For "a", a lone surrogate and "b", index 1 copies "a" into result and appends U+FFFD,
    // and index 2 appends "b".
    QString result;
    const qsizetype length = text.size();
    for (qsizetype index = 0; index < length; ++index) {
        const QChar character = text.at(index);
        bool lone = false;
        // A high half needs a low half right after it, and a low half needs a high half right
        // before it.
        if (character.isHighSurrogate())
            lone = index + 1 >= length || !text.at(index + 1).isLowSurrogate();
        else if (character.isLowSurrogate())
            lone = index == 0 || !text.at(index - 1).isHighSurrogate();
        if (lone && result.isNull())
            result = text.left(index);
        if (!result.isNull())
            result.append(lone ? QChar(QChar::ReplacementCharacter) : character);
    }
    return result.isNull() ? text : result;
}

std::string utf8Of(const QString& text)
{
    const QByteArray bytes = withLoneSurrogatesReplaced(text).toUtf8();
    // The size is passed along, so a NUL character inside the string does not cut it short.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Declared ahead because arrays and objects contain values that may be arrays or objects again.
// Qt's parser limits nesting, which bounds this recursion.
JsonValue valueOf(const QJsonValue& value);

JsonValue arrayOf(const QJsonArray& array)
{
    std::vector<JsonValue> elements;
    elements.reserve(static_cast<std::size_t>(array.size()));
    for (const QJsonValue& element : array)
        elements.push_back(valueOf(element));
    return JsonValue::makeArray(std::move(elements));
}

JsonValue objectOf(const QJsonObject& object)
{
    std::vector<std::pair<std::string, JsonValue>> members;
    members.reserve(static_cast<std::size_t>(object.size()));
    // QJsonObject iterates in key order, which is where the sorted members come from.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        members.emplace_back(utf8Of(it.key()), valueOf(it.value()));
    return JsonValue::makeObject(std::move(members));
}

JsonValue valueOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return JsonValue::makeBool(value.toBool());
    case QJsonValue::Double:
        // Numbers become doubles, so whole numbers beyond 2^53 can change: 9007199254740993 turns
        // into 9007199254740992.
        return JsonValue::makeNumber(value.toDouble());
    case QJsonValue::String:
        return JsonValue::makeString(utf8Of(value.toString()));
    case QJsonValue::Array:
        return arrayOf(value.toArray());
    case QJsonValue::Object:
        return objectOf(value.toObject());
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return JsonValue();
}

bool isJsonWhitespace(char character)
{
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

// QJsonDocument only takes an array or an object at the top level.
bool startsWithContainer(std::string_view utf8)
{
    for (char character : utf8) {
        if (!isJsonWhitespace(character))
            return character == '[' || character == '{';
    }
    return true; // empty text: let the parser name the error
}

void setError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

// offsetShift takes out the bracket that parseScalar puts in front: offset 3 in the wrapped text
// is 2 in the caller's. The maximum keeps the result from going below 0.
std::string describe(const QJsonParseError& parseError, qsizetype offsetShift)
{
    const qsizetype offset = std::max<qsizetype>(0, parseError.offset - offsetShift);
    return parseError.errorString().toStdString() + " at offset " + std::to_string(offset);
}

std::optional<JsonValue> parseContainer(std::string_view utf8, std::string* error)
{
    // Raw data: a large document is not copied before parsing.
    const QByteArray bytes = QByteArray::fromRawData(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, describe(parseError, 0));
        return std::nullopt;
    }
    if (document.isArray())
        return arrayOf(document.array());
    return objectOf(document.object());
}

std::optional<JsonValue> parseScalar(std::string_view utf8, std::string* error)
{
    QByteArray wrapped;
    wrapped.reserve(static_cast<qsizetype>(utf8.size()) + 2);
    wrapped.append('[').append(utf8.data(), static_cast<qsizetype>(utf8.size())).append(']');
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        setError(error, describe(parseError, 1));
        return std::nullopt;
    }
    const QJsonArray array = document.array();
    // Text such as 1,2 is valid once wrapped, but gives two elements and is refused.
    if (array.size() != 1) {
        setError(error, "more than one value at the top level");
        return std::nullopt;
    }
    return valueOf(array.at(0));
}

} // namespace

std::optional<JsonValue> JsonReader::parse(std::string_view utf8, std::string* error)
{
    // The 2 leaves room for the brackets of parseScalar, so the size still fits qsizetype after
    // wrapping.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max() - 2)) {
        setError(error, "document too large");
        return std::nullopt;
    }
    if (startsWithContainer(utf8))
        return parseContainer(utf8, error);
    return parseScalar(utf8, error);
}

std::optional<JsonValue> JsonReader::parseArray(std::string_view utf8, std::string* error)
{
    auto value = parse(utf8, error);
    // Malformed text has already left its reason in error, so this message is set just for valid
    // JSON of another type.
    if (value && !value->isArray()) {
        setError(error, "the top level is not an array");
        return std::nullopt;
    }
    return value;
}

} // namespace base

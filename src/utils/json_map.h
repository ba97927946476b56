#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <utility>

namespace selvano {

using OrderedJson = nlohmann::ordered_json;

// The text form of a JSON value: a string unchanged, a number in decimal form, true/false,
// "null", and arrays or objects as compact JSON.
QString jsonValueText(const OrderedJson& value);

// Compact JSON with non-ASCII letters written as themselves.
QString encodeJson(const OrderedJson& value);

// Parses JSON text; nullopt for anything that is not valid JSON.
std::optional<OrderedJson> parseJson(const QString& text);

OrderedJson toJson(const QStringList& list);

// A JSON object that keeps its keys in insertion order, as stored records have them (Qt's own
// JSON object sorts keys). Setting an existing key keeps its place.
class JsonMap {
public:
    JsonMap() : m_object(OrderedJson::object()) {}
    explicit JsonMap(OrderedJson object);

    bool contains(const QString& key) const;
    // A value is under key: present and not a JSON null (restored or older data may hold
    // one; it reads as missing).
    bool hasValue(const QString& key) const;
    bool isEmpty() const { return m_object.empty(); }
    int size() const { return int(m_object.size()); }
    QStringList keys() const;

    // The value's text form; the empty text when the key is missing or holds a null.
    QString text(const QString& key) const;
    // The raw value; null when the key is missing.
    OrderedJson value(const QString& key) const;

    void setText(const QString& key, const QString& value);
    void setValue(const QString& key, const OrderedJson& value);
    void remove(const QString& key);

    const OrderedJson& json() const { return m_object; }
    QString toJsonText() const { return encodeJson(m_object); }

    // nullopt when the text is not JSON or not an object.
    static std::optional<JsonMap> fromJsonText(const QString& text);

private:
    OrderedJson m_object;
};

// Options of a dependent dropdown: parent value -> offered options, in stored key order.
using OptionMap = QList<std::pair<QString, QStringList>>;

} // namespace selvano

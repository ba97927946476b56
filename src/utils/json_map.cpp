#include "utils/json_map.h"

namespace selvano {

namespace {
std::string utf8(const QString& s) {
    return s.toStdString();
}
QString fromUtf8(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

QString jsonValueText(const OrderedJson& value) {
    if (value.is_string())
        return fromUtf8(value.get<std::string>());
    if (value.is_null())
        return QStringLiteral("null");
    return encodeJson(value);
}

QString encodeJson(const OrderedJson& value) {
    // Invalid UTF-8 cannot come from a QString, but replace rather than throw all the same.
    return fromUtf8(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::optional<OrderedJson> parseJson(const QString& text) {
    OrderedJson parsed = OrderedJson::parse(utf8(text), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

OrderedJson toJson(const QStringList& list) {
    OrderedJson array = OrderedJson::array();
    for (const QString& s : list)
        array.push_back(utf8(s));
    return array;
}

JsonMap::JsonMap(OrderedJson object) : m_object(std::move(object)) {
    if (!m_object.is_object())
        m_object = OrderedJson::object();
}

bool JsonMap::contains(const QString& key) const {
    return m_object.contains(utf8(key));
}

bool JsonMap::hasValue(const QString& key) const {
    auto it = m_object.find(utf8(key));
    return it != m_object.end() && !it->is_null();
}

QStringList JsonMap::keys() const {
    QStringList result;
    for (auto it = m_object.begin(); it != m_object.end(); ++it)
        result << fromUtf8(it.key());
    return result;
}

QString JsonMap::text(const QString& key) const {
    auto it = m_object.find(utf8(key));
    if (it == m_object.end() || it->is_null())
        return {};
    return jsonValueText(*it);
}

OrderedJson JsonMap::value(const QString& key) const {
    auto it = m_object.find(utf8(key));
    if (it == m_object.end())
        return nullptr;
    return *it;
}

void JsonMap::setText(const QString& key, const QString& value) {
    m_object[utf8(key)] = utf8(value);
}

void JsonMap::setValue(const QString& key, const OrderedJson& value) {
    m_object[utf8(key)] = value;
}

void JsonMap::remove(const QString& key) {
    m_object.erase(utf8(key));
}

std::optional<JsonMap> JsonMap::fromJsonText(const QString& text) {
    auto parsed = parseJson(text);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return JsonMap(std::move(*parsed));
}

} // namespace selvano

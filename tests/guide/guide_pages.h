#pragma once

// The pages of the user's guide as the tests read them. The guide is written as well-formed
// HTML (every element closed, attributes quoted, no named entity but XML's own), so QtCore's
// XML reader parses it into the small tree below; a page it cannot parse is a fault of the
// page.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace velmora::guide {

struct Element {
    QString name;
    std::map<QString, QString> attributes;
    // In document order: a text (element null) or an element.
    struct Child {
        QString text;
        std::unique_ptr<Element> element;
    };
    std::vector<Child> children;
    const Element* parent = nullptr;
    qint64 line = 0;
};

struct Page {
    QString name;  // the file's name, such as "langage.html"
    std::unique_ptr<Element> root;
    QString parse_error;  // empty when the page parsed
};

// Where the guide's sources are: the folder given at build time.
inline QDir guide_folder() {
    return QDir(QStringLiteral(VELMORA_GUIDE_DIR));
}

inline Page parse_page(const QString& name, const QByteArray& bytes) {
    Page page{name, nullptr, {}};
    QXmlStreamReader reader(bytes);
    std::vector<Element*> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement: {
                auto element = std::make_unique<Element>();
                element->name = reader.name().toString();
                element->line = reader.lineNumber();
                for (const QXmlStreamAttribute& attribute : reader.attributes())
                    element->attributes[attribute.qualifiedName().toString()] =
                        attribute.value().toString();
                Element* raw = element.get();
                if (open.empty()) {
                    page.root = std::move(element);
                } else {
                    raw->parent = open.back();
                    open.back()->children.push_back({{}, std::move(element)});
                }
                open.push_back(raw);
                break;
            }
            case QXmlStreamReader::EndElement:
                open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                if (!open.empty()) open.back()->children.push_back({reader.text().toString(), {}});
                break;
            default:
                break;
        }
    }
    if (reader.hasError())
        page.parse_error = QStringLiteral("%1, ligne %2 : %3")
                               .arg(name)
                               .arg(reader.lineNumber())
                               .arg(reader.errorString());
    return page;
}

inline Page read_page(const QDir& folder, const QString& name) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {name, nullptr, QStringLiteral("cannot read ") + name};
    return parse_page(name, file.readAll());
}

// Every page of the guide, in the order of their names.
inline std::vector<Page> read_guide() {
    std::vector<Page> pages;
    const QDir folder = guide_folder();
    for (const QString& name :
         folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        pages.push_back(read_page(folder, name));
    return pages;
}

inline QString attribute(const Element& element, const QString& name) {
    const auto found = element.attributes.find(name);
    return found == element.attributes.end() ? QString() : found->second;
}

inline bool has_class(const Element& element, const QString& name) {
    return attribute(element, QStringLiteral("class"))
        .split(u' ', Qt::SkipEmptyParts)
        .contains(name);
}

// Visits `element` and every element inside it, in document order.
inline void for_each_element(const Element& element,
                             const std::function<void(const Element&)>& visit) {
    visit(element);
    for (const Element::Child& child : element.children)
        if (child.element) for_each_element(*child.element, visit);
}

inline std::vector<const Element*> elements_named(const Element& root, const QString& name) {
    std::vector<const Element*> found;
    for_each_element(root, [&](const Element& element) {
        if (element.name == name) found.push_back(&element);
    });
    return found;
}

inline const Element* element_with_id(const Element& root, const QString& id) {
    const Element* found = nullptr;
    for_each_element(root, [&](const Element& element) {
        if (attribute(element, QStringLiteral("id")) == id) found = &element;
    });
    return found;
}

// The nearest of `element` and its ancestors that has `name` set, or null.
inline const Element* nearest_with_attribute(const Element* element, const QString& name) {
    for (; element; element = element->parent)
        if (element->attributes.contains(name)) return element;
    return nullptr;
}

inline const Element* nearest_named(const Element* element, const QString& name) {
    for (; element; element = element->parent)
        if (element->name == name) return element;
    return nullptr;
}

// The placeholder that stands for each <var> element when a text is read for its fixed parts.
inline constexpr char16_t placeholder = u'\uFFFC';

struct TextReading {
    bool keep_white_space = false;  // inside <pre>: as written
    bool vars_as_placeholders = false;
};

inline void append_text(const Element& element, TextReading reading, QString& text) {
    if (reading.vars_as_placeholders && element.name == u"var") {
        text.append(QChar(placeholder));
        return;
    }
    for (const Element::Child& child : element.children) {
        if (child.element)
            append_text(*child.element, reading, text);
        else
            text.append(child.text);
    }
}

// The text of `element` as a reader meets it: runs of white space read as one blank and the
// ends trimmed, except inside <pre>, which keeps its text as written.
inline QString text_of(const Element& element, bool vars_as_placeholders = false) {
    const bool in_pre = nearest_named(&element, QStringLiteral("pre")) != nullptr;
    QString text;
    append_text(element, {in_pre, vars_as_placeholders}, text);
    return in_pre ? text : text.simplified();
}

}  // namespace velmora::guide

// Saving a Project XML document with the file's own layout: every byte outside
// what the writer changed is copied from the file as read, so that a planner's
// diff of a schedule before and after a run shows only the written values.

#include "schedule/MspdiDocument.h"

#include <algorithm>
#include <cstring>

namespace nodrava::schedule::mspdi {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Just past the '>' of the start tag at `start` (a '>' inside a quoted
// attribute value does not end it); the text's end when it has none.
std::size_t startTagEnd(std::string_view text, std::size_t start) {
    char quote = 0;
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return text.size();
}

// Collects the output in blocks, so the sink sees few large writes.
class Out {
public:
    explicit Out(pugi::xml_writer& sink) : sink_(sink) { block_.reserve(kBlock); }
    ~Out() { flush(); }
    void put(const char* data, std::size_t size) {
        if (block_.size() + size > kBlock) {
            flush();
            if (size >= kBlock) {
                sink_.write(data, size);
                return;
            }
        }
        block_.append(data, size);
    }
    void put(std::string_view s) { put(s.data(), s.size()); }
    void put(char c) {
        if (block_.size() + 1 > kBlock) flush();
        block_.push_back(c);
    }
    void flush() {
        if (!block_.empty()) sink_.write(block_.data(), block_.size());
        block_.clear();
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    pugi::xml_writer& sink_;
    std::string block_;
};

// The decoded text of `raw` (as the parser reads it: references resolved, line
// ends as single line feeds) equals `value`.
bool sameText(std::string_view raw, std::string_view value) {
    if (raw == value) return true;
    if (raw.find_first_of("&\r") == std::string_view::npos) return false;
    std::size_t v = 0;
    for (std::size_t i = 0; i < raw.size();) {
        char c = raw[i];
        std::size_t used = 1;
        char decoded[4];
        std::size_t length = 1;
        if (c == '\r') {
            decoded[0] = '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n') used = 2;
        } else if (c == '&') {
            const std::size_t semi = raw.find(';', i);
            if (semi == std::string_view::npos) return false;
            const std::string_view name = raw.substr(i + 1, semi - i - 1);
            used = semi - i + 1;
            if (name == "amp") decoded[0] = '&';
            else if (name == "lt") decoded[0] = '<';
            else if (name == "gt") decoded[0] = '>';
            else if (name == "quot") decoded[0] = '"';
            else if (name == "apos") decoded[0] = '\'';
            else if (name.size() > 1 && name[0] == '#') {
                unsigned long code = 0;
                const bool hex = name[1] == 'x';
                for (std::size_t k = hex ? 2 : 1; k < name.size(); ++k) {
                    const char d = name[k];
                    const int digit = d >= '0' && d <= '9'          ? d - '0'
                                      : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                                      : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                                    : -1;
                    if (digit < 0 || code > 0x10FFFF) return false;
                    code = code * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
                }
                if (code < 0x80) {
                    decoded[0] = static_cast<char>(code);
                } else if (code < 0x800) {
                    decoded[0] = static_cast<char>(0xC0 | (code >> 6));
                    decoded[1] = static_cast<char>(0x80 | (code & 0x3F));
                    length = 2;
                } else if (code < 0x10000) {
                    decoded[0] = static_cast<char>(0xE0 | (code >> 12));
                    decoded[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    decoded[2] = static_cast<char>(0x80 | (code & 0x3F));
                    length = 3;
                } else {
                    decoded[0] = static_cast<char>(0xF0 | (code >> 18));
                    decoded[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                    decoded[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    decoded[3] = static_cast<char>(0x80 | (code & 0x3F));
                    length = 4;
                }
            } else {
                return false;
            }
        } else {
            decoded[0] = c;
        }
        if (v + length > value.size() || std::memcmp(value.data() + v, decoded, length) != 0) return false;
        v += length;
        i += used;
    }
    return v == value.size();
}

class LayoutSaver {
public:
    LayoutSaver(Document& doc, pugi::xml_writer& sink) : doc_(doc), text_(doc.original.bytes()), out_(sink) {}

    void run() {
        doc_.sortChanged();
        // The elements the writer added for the output only, by their parent's place in the file.
        for (std::size_t i = 0; i < doc_.added.size();) {
            const pugi::xml_node parent = doc_.added[i].parent;
            std::size_t j = i + 1;
            while (j < doc_.added.size() && doc_.added[j].parent == parent) ++j;
            groups_.push_back({doc_.startOf(parent), i, j});
            i = j;
        }
        std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) { return a.start < b.start; });
        std::sort(doc_.patched.begin(), doc_.patched.end(),
                  [](const PatchedElement& a, const PatchedElement& b) { return a.start < b.start; });
        const pugi::xml_node root = doc_.xml.document_element();
        doc_.original.rewind();
        const std::size_t rootStart = doc_.startOf(root);
        copy(0, rootStart);  // the declaration and whatever precedes the root, as read
        const std::size_t rootEnd = std::min(element(root), text_.size());
        copy(rootEnd, text_.size());
    }

private:
    Document& doc_;
    std::string_view text_;
    Out out_;
    std::size_t next_ = 0;  // the first changed element not yet reached
    struct Group {
        std::size_t start;  // the parent's
        std::size_t begin, end;
    };
    std::vector<Group> groups_;
    std::size_t nextPatched_ = 0;
    std::vector<std::size_t> points_;  // where each added element of a patched element goes

    const PatchedElement* patchedAt(std::size_t start) {
        const auto& patched = doc_.patched;
        while (nextPatched_ < patched.size() && patched[nextPatched_].start < start) ++nextPatched_;
        if (nextPatched_ < patched.size() && patched[nextPatched_].start == start) return &patched[nextPatched_++];
        return nullptr;
    }
    // Where the blanks just before `to` begin, no further back than `from`.
    std::size_t blanksFrom(std::size_t from, std::size_t to) const { return to - blanksBefore(from, to).size(); }

    // A changed element as the file's bytes with the writer's value edits and
    // the elements it added, each where changedElement() would write it; false
    // (and nothing written) where that cannot be told from the bytes alone.
    bool patchedElement(pugi::xml_node e, std::size_t start, std::size_t end, const PatchedElement& p) {
        if (&p + 1 != doc_.patched.data() + doc_.patched.size()) prefetch(*(&p + 1));
        end = std::min(end, text_.size());
        const std::size_t tagEnd = startTagEnd(start);
        if (tagEnd < 2 || text_[tagEnd - 2] == '/' || tagEnd > end) return false;
        std::size_t closeAt = end;
        while (closeAt > tagEnd && text_[closeAt - 1] != '<') --closeAt;
        if (closeAt <= tagEnd) return false;
        --closeAt;
        const std::size_t closing = blanksFrom(tagEnd, closeAt);
        const auto [firstAdded, endAdded] = addedTo(start);
        points_.clear();
        for (std::size_t i = firstAdded; i < endAdded; ++i) {
            const NewElement& a = doc_.added[i];
            pugi::xml_node next = a.anchor;
            if (a.after) {
                if (!doc_.fromFile(a.anchor)) return false;
                next = a.anchor.next_sibling();
            }
            std::size_t point = closing;
            if (next) {
                if (!doc_.fromFile(next)) return false;
                point = blanksFrom(tagEnd, doc_.startOf(next));
            }
            if (!points_.empty() && point < points_.back()) return false;
            points_.push_back(point);
        }
        const std::string separator = childSeparator(e, start, tagEnd);
        std::size_t pos = start;
        const TextEdit* edit = doc_.edits.data() + p.firstEdit;
        const TextEdit* const lastEdit = edit + p.editCount;
        std::size_t a = 0;
        while (edit != lastEdit || a < points_.size()) {
            if (a < points_.size() && (edit == lastEdit || points_[a] <= edit->from)) {
                out_.put(text_.substr(pos, points_[a] - pos));
                pos = points_[a];
                addedElement(doc_.added[firstAdded + a++], separator);
            } else {
                out_.put(text_.substr(pos, edit->from - pos));
                escaped(std::string_view(edit->text, edit->length));
                pos = edit->to;
                ++edit;
            }
        }
        if (!points_.empty() && closing == closeAt && !separator.empty()) {
            out_.put(text_.substr(pos, closeAt - pos));
            pos = closeAt;
            out_.put(std::string_view(separator).substr(0, separator.size() - doc_.indentUnit.size()));
        }
        out_.put(text_.substr(pos, end - pos));
        doc_.original.passed(end);
        return true;
    }

    // The text of each edit lies where the writer set it, long out of the
    // cache, and so may the file's bytes around it: those of the next patched
    // element are asked for while one is written.
    void prefetch(const PatchedElement& next) const {
        const TextEdit* edit = doc_.edits.data() + next.firstEdit;
        for (const TextEdit* const last = edit + next.editCount; edit != last; ++edit) {
            __builtin_prefetch(edit->text);
            __builtin_prefetch(text_.data() + edit->from);
        }
    }

    std::size_t nextGroup_ = 0;

    // The added elements of the parent at `start`, as a range of doc.added
    // (parents are reached in the file's order).
    std::pair<std::size_t, std::size_t> addedTo(std::size_t start) {
        while (nextGroup_ < groups_.size() && groups_[nextGroup_].start < start) ++nextGroup_;
        if (nextGroup_ == groups_.size() || groups_[nextGroup_].start != start) return {0, 0};
        return {groups_[nextGroup_].begin, groups_[nextGroup_].end};
    }

    // An element the writer added for the output only, laid out as fresh() lays out its like.
    void addedElement(const NewElement& e, const std::string& separator) {
        out_.put(separator);
        out_.put('<');
        out_.put(e.name);
        if (e.leafCount == 0) {
            out_.put("/>");
            return;
        }
        out_.put('>');
        const std::string inner = separator.empty() ? separator : separator + doc_.indentUnit;
        for (std::uint32_t i = 0; i < e.leafCount; ++i) {
            const NewLeaf& l = doc_.newLeaves[e.firstLeaf + i];
            const std::string_view name = l.name;
            out_.put(inner);
            out_.put('<');
            out_.put(name);
            out_.put('>');
            escaped(std::string_view(doc_.newText).substr(l.offset, l.length));
            out_.put("</");
            out_.put(name);
            out_.put('>');
        }
        out_.put(separator);
        out_.put("</");
        out_.put(e.name);
        out_.put('>');
    }

    // Bytes of the file as read, in pieces: the save goes through the file in
    // order and lets go of what it has passed, so little of it stays resident.
    static constexpr std::size_t kPiece = std::size_t{1} << 20;
    void copy(std::size_t from, std::size_t to) {
        while (from < to) {
            const std::size_t piece = std::min(kPiece, to - from);
            out_.put(text_.data() + from, piece);
            from += piece;
            doc_.original.passed(from);
        }
    }

    std::size_t find(std::string_view what, std::size_t from) const {
        const std::size_t at = text_.find(what, from);
        return at == std::string_view::npos ? text_.size() : at;
    }
    std::size_t startTagEnd(std::size_t start) const { return mspdi::startTagEnd(text_, start); }
    // The blanks just before `to`, no further back than `from`.
    std::string_view blanksBefore(std::size_t from, std::size_t to) const {
        std::size_t b = to;
        while (b > from && isBlank(text_[b - 1])) --b;
        return text_.substr(b, to - b);
    }
    // The indentation of the line the element at `start` begins, "" when it shares it.
    std::string_view indentOf(std::size_t start) const {
        std::size_t b = start;
        while (b > 0 && (text_[b - 1] == ' ' || text_[b - 1] == '\t')) --b;
        if (b == 0 || text_[b - 1] != '\n') return {};
        return text_.substr(b, start - b);
    }

    // A changed element with this start, if there is one.
    const ChangedElement* changedAt(std::size_t start) {
        const auto& changed = doc_.changed;
        while (next_ < changed.size() && changed[next_].start < start) ++next_;  // elements since removed
        if (next_ < changed.size() && changed[next_].start == start) return &changed[next_++];
        return nullptr;
    }

    // Writes an element of the file; answers where it ended in the file.
    std::size_t element(pugi::xml_node e) {
        const std::size_t start = doc_.startOf(e);
        if (const ChangedElement* c = changedAt(start)) {
            const PatchedElement* p = patchedAt(start);
            if (!p || !patchedElement(e, start, c->end, *p)) changedElement(e, start, c->end);
            return c->end;
        }
        bool leaf = true;
        for (pugi::xml_node k = e.first_child(); k && leaf; k = k.next_sibling()) leaf = k.type() == pugi::node_pcdata;
        if (leaf) return leafElement(e, start);
        const std::size_t end = doc_.endOf(e);
        copy(start, end);
        return end;
    }

    // A value element inside a changed one: the writer sets its text without marking it.
    std::size_t leafElement(pugi::xml_node e, std::size_t start) {
        // Most are as the file has them: the text where it was read, then the end tag.
        if (const pugi::xml_node text = e.first_child(); text && doc_.fromFile(text)) {
            const char* value = text.value();
            const std::size_t at = doc_.startOf(text), length = std::strlen(value);
            const std::string_view name = e.name();
            const std::size_t close = at + length, end = close + name.size() + 3;
            if (end <= text_.size() && std::memcmp(text_.data() + at, value, length) == 0 && text_[close] == '<' &&
                text_[close + 1] == '/' && text_.substr(close + 2, name.size()) == name && text_[end - 1] == '>') {
                out_.put(text_.substr(start, end - start));
                return end;
            }
        }
        const std::size_t tagEnd = startTagEnd(start);
        const bool selfClosing = tagEnd >= 2 && text_[tagEnd - 2] == '/';
        const std::size_t contentEnd = selfClosing ? tagEnd : find("<", tagEnd);
        const std::size_t end = selfClosing ? tagEnd : std::min(find(">", contentEnd) + 1, text_.size());
        const char* value = e.first_child() ? e.first_child().value() : "";
        if (sameText(text_.substr(tagEnd, contentEnd - tagEnd), value)) {
            out_.put(text_.substr(start, end - start));
            return end;
        }
        if (selfClosing) {
            std::size_t cut = tagEnd - 2;
            while (cut > start && isBlank(text_[cut - 1])) --cut;
            out_.put(text_.substr(start, cut - start));
            out_.put('>');
        } else {
            out_.put(text_.substr(start, tagEnd - start));
        }
        escaped(value);
        if (selfClosing) closeTag(e);
        else out_.put(text_.substr(contentEnd, end - contentEnd));
        return end;
    }

    void changedElement(pugi::xml_node e, std::size_t start, std::size_t end) {
        end = std::min(end, text_.size());
        const std::size_t tagEnd = startTagEnd(start);
        const bool selfClosing = tagEnd >= 2 && text_[tagEnd - 2] == '/';
        auto [nextAdded, endAdded] = addedTo(start);
        const bool content = e.first_child() || nextAdded < endAdded;
        if (selfClosing && content) {
            std::size_t cut = tagEnd - 2;
            while (cut > start && isBlank(text_[cut - 1])) --cut;
            out_.put(text_.substr(start, cut - start));
            out_.put('>');
        } else {
            out_.put(text_.substr(start, tagEnd - start));
        }
        if (selfClosing && !content) return;
        // Where the end tag begins: the last '<' of the element as read.
        std::size_t closeAt = selfClosing ? tagEnd : end;
        while (!selfClosing && closeAt > tagEnd && text_[closeAt - 1] != '<') --closeAt;
        if (!selfClosing && closeAt > tagEnd) --closeAt;

        std::string separator = childSeparator(e, start, tagEnd);
        std::size_t pos = tagEnd;
        bool added = false;
        auto addAt = [&](pugi::xml_node k, bool after) {
            for (; nextAdded < endAdded && doc_.added[nextAdded].anchor == k && doc_.added[nextAdded].after == after;
                 ++nextAdded) {
                addedElement(doc_.added[nextAdded], separator);
                added = true;
            }
        };
        for (pugi::xml_node k = e.first_child(), after; k; k = after) {
            // The next child's node is fetched while this one is written: the
            // nodes of a large file's tasks are far apart.
            after = k.next_sibling();
            __builtin_prefetch(after.internal_object());
            if (nextAdded < endAdded) addAt(k, false);
            if (!doc_.fromFile(k)) {
                if (k.type() == pugi::node_element) {
                    out_.put(separator);
                    added = true;
                    fresh(k, separator);
                } else if (k.type() == pugi::node_pcdata) {
                    escaped(k.value());
                }
                if (nextAdded < endAdded) addAt(k, true);
                continue;
            }
            const std::size_t at = doc_.startOf(k);
            // Only the blanks before it: whatever else lay between was removed.
            out_.put(blanksBefore(pos, at));
            pos = node(k, at);
            doc_.original.passed(pos);
            if (nextAdded < endAdded) addAt(k, true);
        }
        // After the last child, and any whose child is gone.
        for (; nextAdded < endAdded; ++nextAdded) {
            addedElement(doc_.added[nextAdded], separator);
            added = true;
        }
        if (selfClosing) {
            if (added && !separator.empty()) out_.put(separator.substr(0, separator.size() - doc_.indentUnit.size()));
            closeTag(e);
            return;
        }
        const std::string_view closing = blanksBefore(pos, closeAt);
        if (closing.empty() && added && !separator.empty())
            out_.put(separator.substr(0, separator.size() - doc_.indentUnit.size()));
        out_.put(closing);
        out_.put(text_.substr(closeAt, end - closeAt));
    }

    // What goes before a new child: the blanks before the element's first child
    // from the file, else a line break and one more level than the element's own.
    std::string childSeparator(pugi::xml_node e, std::size_t start, std::size_t tagEnd) const {
        for (pugi::xml_node k = e.first_child(); k; k = k.next_sibling())
            if (k.type() == pugi::node_element && doc_.fromFile(k)) {
                const std::size_t at = doc_.startOf(k);
                if (at >= tagEnd) return std::string(blanksBefore(tagEnd, at));
            }
        if (!doc_.indented) return {};
        return doc_.newline + std::string(indentOf(start)) + doc_.indentUnit;
    }

    // Any node read from the file, inside a changed element.
    std::size_t node(pugi::xml_node k, std::size_t at) {
        if (k.type() == pugi::node_element) return element(k);
        const std::size_t end = doc_.endOf(k);
        if (k.type() == pugi::node_pcdata && !sameText(text_.substr(at, end - at), k.value())) {
            escaped(k.value());
            return end;
        }
        out_.put(text_.substr(at, end - at));
        return end;
    }

    // An element the writer made, laid out as its neighbours: `separator` is
    // what precedes it (a line break and its indentation, or nothing).
    void fresh(pugi::xml_node e, const std::string& separator) {
        if (e.type() == pugi::node_pcdata) {
            escaped(e.value());
            return;
        }
        if (e.type() != pugi::node_element) return;
        out_.put('<');
        out_.put(e.name());
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
            out_.put(' ');
            out_.put(a.name());
            out_.put("=\"");
            escaped(a.value(), true);
            out_.put('"');
        }
        if (!e.first_child()) {
            out_.put("/>");
            return;
        }
        out_.put('>');
        const std::string inner = separator.empty() ? separator : separator + doc_.indentUnit;
        bool elements = false;
        for (pugi::xml_node k = e.first_child(); k; k = k.next_sibling()) {
            if (k.type() == pugi::node_element) {
                out_.put(inner);
                elements = true;
            }
            fresh(k, inner);
        }
        if (elements) out_.put(separator);
        closeTag(e);
    }

    void closeTag(pugi::xml_node e) {
        out_.put("</");
        out_.put(e.name());
        out_.put('>');
    }

    void escaped(const char* s, bool attribute = false) { escaped(std::string_view(s), attribute); }
    void escaped(std::string_view text, bool attribute = false) {
        const char* s = text.data();
        const char* const stop = s + text.size();
        const char* run = s;
        for (; s != stop; ++s) {
            const char* with = nullptr;
            switch (*s) {
                case '&': with = "&amp;"; break;
                case '<': with = "&lt;"; break;
                case '>': with = "&gt;"; break;
                case '"':
                    if (attribute) with = "&quot;";
                    break;
                case '\n':
                    // Text line ends as the file writes them.
                    if (!attribute && doc_.newline != "\n") with = doc_.newline.c_str();
                    if (attribute) with = "&#10;";
                    break;
                default: break;
            }
            if (!with) continue;
            out_.put(run, static_cast<std::size_t>(s - run));
            out_.put(with);
            run = s + 1;
        }
        out_.put(run, static_cast<std::size_t>(s - run));
    }
};

}  // namespace

bool Document::fromFile(pugi::xml_node node) const {
    if (original.empty() || !node) return false;
    const char* p = nullptr;
    switch (node.type()) {
        case pugi::node_element:
        case pugi::node_pi:
        case pugi::node_declaration: p = node.name(); break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
        case pugi::node_comment: p = node.value(); break;
        default: return false;
    }
    return p >= buffer.data() && p < buffer.data() + buffer.size();
}

std::size_t Document::startOf(pugi::xml_node node) const {
    switch (node.type()) {
        case pugi::node_element: return static_cast<std::size_t>(node.name() - buffer.data()) - 1;
        case pugi::node_pi:
        case pugi::node_declaration: return static_cast<std::size_t>(node.name() - buffer.data()) - 2;
        case pugi::node_pcdata: return static_cast<std::size_t>(node.value() - buffer.data());
        case pugi::node_comment: return static_cast<std::size_t>(node.value() - buffer.data()) - 4;
        case pugi::node_cdata: return static_cast<std::size_t>(node.value() - buffer.data()) - 9;
        default: return 0;
    }
}

std::size_t Document::endOf(pugi::xml_node node) const {
    const std::string_view text = original.bytes();
    auto after = [&](std::string_view what, std::size_t from) {
        const std::size_t at = text.find(what, from);
        return at == std::string_view::npos ? text.size() : at + what.size();
    };
    if (!fromFile(node)) return kNone;
    const std::size_t start = startOf(node);
    switch (node.type()) {
        case pugi::node_element: {
            if (const pugi::xml_node last = node.last_child()) {
                const std::size_t inner = endOf(last);
                return inner == kNone ? kNone : after(">", inner);
            }
            const std::size_t tagEnd = startTagEnd(text, start);
            if (tagEnd >= text.size()) return text.size();
            if (text[tagEnd - 2] == '/') return tagEnd;  // an empty element: <Name/>
            return after(">", tagEnd);
        }
        case pugi::node_pcdata: {
            const std::size_t at = text.find('<', start);
            return at == std::string_view::npos ? text.size() : at;
        }
        case pugi::node_comment: return after("-->", start + 4);
        case pugi::node_cdata: return after("]]>", start + 9);
        case pugi::node_pi:
        case pugi::node_declaration: return after("?>", start + 2);
        default: return kNone;
    }
}

void Document::sortChanged() {
    std::stable_sort(changed.begin(), changed.end(),
                     [](const ChangedElement& a, const ChangedElement& b) { return a.start < b.start; });
    changed.erase(std::unique(changed.begin(), changed.end(),
                              [](const ChangedElement& a, const ChangedElement& b) { return a.start == b.start; }),
                  changed.end());
}

void Document::markChanged(pugi::xml_node node, std::size_t end) {
    if (original.empty()) return;
    if (!lastMarked.empty() && lastMarked.front() == node) return;  // the usual case: the same task again
    while (node && node.type() == pugi::node_element && !fromFile(node)) {
        node = node.parent();
        end = kNone;
    }
    if (!lastMarked.empty() && lastMarked.front() == node) return;  // the usual case: the same task again
    // The new chain replaces the old one from where they join; what is above
    // the join was marked with the old chain.
    std::size_t joinAt = lastMarked.size();
    std::size_t i = 0;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent(), ++i) {
        const auto at = std::find(lastMarked.begin(), lastMarked.end(), n);
        if (at != lastMarked.end()) {
            joinAt = static_cast<std::size_t>(at - lastMarked.begin());
            break;
        }
        changed.push_back({startOf(n), n == node && end != kNone ? end : endOf(n)});
    }
    // The writer goes through the tasks in order: what it has passed is not read again before the save.
    original.passed(startOf(node));
    // lastMarked becomes the new chain: its first i elements, then the old one
    // from the join (in place: a save marks one chain a task).
    lastMarked.erase(lastMarked.begin(),
                     lastMarked.begin() + static_cast<std::ptrdiff_t>(std::min(joinAt, lastMarked.size())));
    lastMarked.insert(lastMarked.begin(), i, pugi::xml_node());
    pugi::xml_node n = node;
    for (std::size_t k = 0; k < i; ++k, n = n.parent()) lastMarked[k] = n;
}

void Document::dropOriginalIfChanged() {
    if (!original.unchanged()) original.clear();
}

namespace {

// The elements the writer meant for the output only, put into the document:
// the save writes the whole document after all (the file changed since the
// write), and later writes find them there.
void putAddedIntoDocument(Document& doc) {
    pugi::xml_node last;  // the one put last, for those that follow it after the same child
    for (std::size_t i = 0; i < doc.added.size(); ++i) {
        const NewElement& e = doc.added[i];
        pugi::xml_node parent = e.parent, n;
        const bool follows = i > 0 && e.after && doc.added[i - 1].after && doc.added[i - 1].anchor == e.anchor &&
                             doc.added[i - 1].parent == e.parent;
        if (follows) n = parent.insert_child_after(e.name, last);
        else if (!e.anchor) n = parent.append_child(e.name);
        else if (e.after) n = parent.insert_child_after(e.name, e.anchor);
        else n = parent.insert_child_before(e.name, e.anchor);
        for (std::uint32_t k = 0; k < e.leafCount; ++k) {
            const NewLeaf& l = doc.newLeaves[e.firstLeaf + k];
            n.append_child(l.name).text().set(doc.newText.data() + l.offset, l.length);
        }
        last = n;
    }
    doc.added.clear();
    doc.newLeaves.clear();
    doc.newText.clear();
    doc.edits.clear();
    doc.patched.clear();
}

}  // namespace

void saveDocument(Document& doc, pugi::xml_writer& out) {
    doc.dropOriginalIfChanged();  // a save writes only what the file held when it was read
    if (doc.original.empty()) {
        putAddedIntoDocument(doc);
        const unsigned flags = (doc.indented ? pugi::format_indent : pugi::format_raw) | pugi::format_no_declaration |
                               (doc.byteOrderMark ? pugi::format_write_bom : 0u);
        doc.xml.save(out, "\t", flags, pugi::encoding_utf8);
        return;
    }
    LayoutSaver(doc, out).run();
}

}  // namespace nodrava::schedule::mspdi

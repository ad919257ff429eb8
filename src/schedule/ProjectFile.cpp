#include "schedule/ProjectFile.h"

#include "files/MappedFile.h"
#include "files/SafeSave.h"

#include "schedule/MspdiDocument.h"
#include "schedule/MspdiText.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>

namespace nodrava::schedule {

struct ProjectFile::Impl {
    mspdi::Document doc;
    Project project;
};

namespace {

namespace fs = std::filesystem;

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                   pugi::parse_pi | pugi::parse_doctype | pugi::parse_ws_pcdata_single;

// The line of a byte offset, counted in the file as it is on disk (the parse
// works in place and changes its buffer).
std::string lineOf(const std::string& path, std::string_view keptText, std::ptrdiff_t offset) {
    if (offset < 0) return "";
    std::string text, why;
    files::MappedFile reread;
    const std::string_view src =
        !keptText.empty() || !files::MappedFile::read(path, text, reread, why) ? keptText : std::string_view(text);
    const auto end = std::min(static_cast<size_t>(offset), src.size());
    size_t line = 1;
    for (size_t i = 0; i < end; ++i)
        if (src[i] == '\n') ++line;
    return "line " + std::to_string(line) + ": ";
}

// How the file lays out its elements, looked at before the parse (which works
// in place and changes the buffer): one element a line (2007 and later) or the
// whole document on one line (2003), which line end, and one level of indentation
// (the blanks before the root element's first child).
void readLayout(mspdi::Document& doc) {
    const std::string& text = doc.buffer;
    const size_t lineFeed = text.find('\n');
    doc.newline = lineFeed != std::string::npos && lineFeed > 0 && text[lineFeed - 1] == '\r' ? "\r\n" : "\n";
    const size_t root = text.find("<Project");
    const size_t close = root == std::string::npos ? std::string::npos : text.find('>', root);
    const size_t child = close == std::string::npos ? std::string::npos : text.find('<', close);
    if (child == std::string::npos) return;
    const std::string_view between = std::string_view(text).substr(close + 1, child - close - 1);
    const size_t lastBreak = between.rfind('\n');
    doc.indented = lastBreak != std::string_view::npos;
    if (doc.indented) doc.indentUnit = std::string(between.substr(lastBreak + 1));
}

// The tabs and line breaks a save with one element a line would write for
// the document as read: one per level of each element's depth and one break.
std::size_t indentationOf(const pugi::xml_document& xml) {
    std::size_t total = 0, depth = 0;
    pugi::xml_node n = xml.first_child();
    while (n) {
        if (n.type() == pugi::node_element) total += depth + 1;
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            if (depth) --depth;
        }
        if (n) n = n.next_sibling();
    }
    return total;
}

// `original` is the file's bytes as read into `text`: what a save copies where nothing changed.
std::unique_ptr<ProjectFile::Impl> parse(std::string text, files::MappedFile original, const std::string& path,
                                         const std::string& label) {
    auto impl = std::make_unique<ProjectFile::Impl>();
    auto& doc = impl->doc;
    doc.buffer = std::move(text);
    doc.original = std::move(original);
    doc.byteOrderMark = doc.buffer.rfind("\xEF\xBB\xBF", 0) == 0;
    readLayout(doc);
    const std::string_view copy = doc.original.bytes();  // for line numbers
    const pugi::xml_parse_result result =
        doc.xml.load_buffer_inplace(doc.buffer.data(), doc.buffer.size(), kParseOptions, pugi::encoding_auto);
    if (!result) {
        if (result.status == pugi::status_no_document_element)
            throw FileError(label +
                            ": not an XML document (no root element; the file is empty, truncated or of "
                            "another kind)");
        // A schedule whose last tag never closes: the document was cut off.
        const auto at = static_cast<size_t>(std::max<std::ptrdiff_t>(result.offset, 0));
        const bool scheduleBegun = doc.buffer.find("<Project") < at;
        if (scheduleBegun && (at >= doc.buffer.size() || doc.buffer.find('>', at) == std::string::npos))
            throw FileError(label + ": " + lineOf(path, copy, result.offset) +
                            "the file ends before its XML document does (it may be incomplete or truncated)");
        throw FileError(label + ": " + lineOf(path, copy, result.offset) + "not well-formed XML (" +
                        result.description() + ")");
    }
    for (pugi::xml_node n = doc.xml.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_doctype)
            throw FileError(label + ": " + lineOf(path, copy, n.offset_debug()) +
                            "the file has a document type declaration (DOCTYPE); Project XML files have none, "
                            "and it is not processed");
    const pugi::xml_node root = doc.xml.document_element();
    // A file in another encoding was parsed from a converted copy: its layout
    // cannot be matched byte for byte, so it is saved as a whole.
    if (!doc.fromFile(root)) {
        // Content nested deeper than the file indents it (one long line of foreign
        // elements) would grow by a tab per level on every line: such a file is
        // written without added indentation, so a save never multiplies what it keeps.
        const auto whitespace = static_cast<std::size_t>(std::count_if(
            copy.begin(), copy.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }));
        if (doc.indented && indentationOf(doc.xml) > whitespace + whitespace / 2 + 4096) doc.indented = false;
        doc.original.clear();
    }
    const pugi::xml_attribute ns = root.attribute("xmlns");
    if (std::strcmp(root.name(), "Project") != 0 || (ns && std::strcmp(ns.value(), mspdi::kNamespace) != 0))
        throw FileError(label + ": not a Project XML document (the root element is <" + std::string(root.name()) +
                        (ns ? std::string(" xmlns=\"") + ns.value() + "\"" : std::string()) + ">)");

    try {
        mspdi::readProject(doc, impl->project);
        mspdi::holdLinks(doc, impl->project);
    } catch (const mspdi::ReadError& e) {
        throw FileError(label + ": " + lineOf(path, doc.original.bytes(), e.node ? e.node.offset_debug() : -1) +
                        e.what);
    }
    return impl;
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

std::string emptyDocument() {
    const std::string d = today() + "T08:00:00";
    std::string week;
    for (int day = 1; day <= 7; ++day) {
        const bool working = day >= 2 && day <= 6;
        week += "<WeekDay><DayType>" + std::to_string(day) + "</DayType><DayWorking>" + (working ? "1" : "0") +
                "</DayWorking>";
        if (working)
            week +=
                "<WorkingTimes><WorkingTime><FromTime>08:00:00</FromTime><ToTime>12:00:00</ToTime></WorkingTime>"
                "<WorkingTime><FromTime>13:00:00</FromTime><ToTime>17:00:00</ToTime></WorkingTime></WorkingTimes>";
        week += "</WeekDay>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Project xmlns=\"http://schemas.microsoft.com/project\">\n"
           "<SaveVersion>14</SaveVersion><Name>Project1</Name><ScheduleFromStart>1</ScheduleFromStart>"
           "<StartDate>" +
           d + "</StartDate><FinishDate>" + d +
           "</FinishDate><CriticalSlackLimit>0</CriticalSlackLimit>"
           "<CalendarUID>1</CalendarUID><DefaultStartTime>08:00:00</DefaultStartTime>"
           "<DefaultFinishTime>17:00:00</DefaultFinishTime><MinutesPerDay>480</MinutesPerDay>"
           "<MinutesPerWeek>2400</MinutesPerWeek><DaysPerMonth>20</DaysPerMonth><DurationFormat>7</DurationFormat>"
           "<HonorConstraints>0</HonorConstraints><MultipleCriticalPaths>0</MultipleCriticalPaths>"
           "<WeekStartDay>0</WeekStartDay><CurrentDate>" +
           d +
           "</CurrentDate>"
           "<Calendars><Calendar><UID>1</UID><Name>Standard</Name><IsBaseCalendar>1</IsBaseCalendar>"
           "<BaseCalendarUID>-1</BaseCalendarUID><WeekDays>" +
           week +
           "</WeekDays></Calendar></Calendars>"
           "<Tasks><Task><UID>0</UID><ID>0</ID><Name>Project1</Name><OutlineLevel>0</OutlineLevel>"
           "<Start>" +
           d + "</Start><Finish>" + d +
           "</Finish><Duration>PT0H0M0S</Duration>"
           "<DurationFormat>7</DurationFormat><Summary>1</Summary><ConstraintType>0</ConstraintType>"
           "<CalendarUID>-1</CalendarUID></Task></Tasks>\n"
           "</Project>\n";
}

}  // namespace

ProjectFile::ProjectFile() = default;
ProjectFile::~ProjectFile() = default;

std::unique_ptr<ProjectFile> ProjectFile::load(const std::string& path) {
    std::string text, why;
    files::MappedFile original;
    if (!files::MappedFile::read(path, text, original, why))
        throw FileError(path + ": cannot open the file (" + why + ")");
    std::unique_ptr<ProjectFile> file(new ProjectFile());
    file->impl_ = parse(std::move(text), std::move(original), path, path);
    file->impl_->project.filePath = path;
    return file;
}

std::unique_ptr<ProjectFile> ProjectFile::createEmpty() {
    std::unique_ptr<ProjectFile> file(new ProjectFile());
    // Laid out one element a line, as the files of today's tools are, so that
    // what a save adds to it is laid out the same.
    pugi::xml_document flat;
    const std::string text = emptyDocument();
    flat.load_buffer(text.data(), text.size(), kParseOptions);
    std::ostringstream indented;
    flat.save(indented, "\t", pugi::format_indent, pugi::encoding_utf8);
    std::string laidOut = indented.str();
    files::MappedFile original(laidOut);
    file->impl_ = parse(std::move(laidOut), std::move(original), "", "new schedule");
    return file;
}

Project& ProjectFile::project() { return impl_->project; }
const Project& ProjectFile::project() const { return impl_->project; }
const std::vector<std::string>& ProjectFile::warnings() const { return impl_->doc.warnings; }

void ProjectFile::save(const std::string& path) {
    impl_->doc.dropOriginalIfChanged();  // before the writer reads where elements end in it
    mspdi::writeProject(impl_->doc, impl_->project);

    struct SinkWriter : pugi::xml_writer {
        const files::Sink& sink;
        explicit SinkWriter(const files::Sink& s) : sink(s) {}
        void write(const void* data, size_t size) override { sink(static_cast<const char*>(data), size); }
    };
    // The file rewritten in place while the save copied from it: what was
    // written may mix the two, so it is dropped and the document saved whole.
    struct ChangedWhileSaving {};
    auto write = [&](const files::Sink& sink) {
        SinkWriter writer(sink);
        const bool fromFile = !impl_->doc.original.empty();
        mspdi::saveDocument(impl_->doc, writer);
        if (fromFile && !impl_->doc.original.unchanged()) throw ChangedWhileSaving{};
    };
    try {
        try {
            files::saveFile(path, write);
        } catch (const ChangedWhileSaving&) {
            impl_->doc.original.clear();
            files::saveFile(path, write);
        }
    } catch (const files::SaveError& e) {
        throw FileError("cannot save " + path + ": " + e.what() +
                        (e.targetTouched() ? "" : "; the file was not changed"));
    }
    impl_->project.filePath = path;
}

}  // namespace nodrava::schedule

#include "Tools.h"

#include <sys/wait.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace xlstest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nodrava-xls-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a scratch folder");
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char ch : text) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
}

RunResult runCommand(const std::string& command) {
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) result.output.append(buf, n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

std::string unhex(const std::string& hex) {
    if (hex == "-") return "";
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

XfFacts readXf(std::istream& in) {
    XfFacts f;
    in >> f.bold >> f.weight >> f.pattern >> f.patternColour >> f.rgb >> f.left >> f.top >> f.bottom >> f.right >>
        f.leftColour >> f.topColour >> f.bottomColour >> f.rightColour;
    return f;
}

// Debian's xlrd lives with the system interpreter, which a personal one on
// PATH may hide.
std::optional<std::string> xlrdPython() {
    for (const char* py : {"python3", "/usr/bin/python3"}) {
        if (runCommand(std::string(py) + " -c 'import xlrd'").status == 0) return std::string(py);
    }
    return std::nullopt;
}

}  // namespace

std::optional<XlrdBook> readWithXlrd(const std::string& path, std::string& whyNot) {
    static const std::optional<std::string> python = xlrdPython();
    if (!python) {
        whyNot = "python3-xlrd is not installed (scripts/install-deps.sh installs it)";
        return std::nullopt;
    }
    const RunResult run =
        runCommand(*python + " " + quoted(std::string(XLS_TEST_DIR) + "/xlrd_dump.py") + " " + quoted(path));
    if (run.status != 0) throw std::runtime_error("xlrd could not read " + path + ":\n" + run.output);
    XlrdBook book;
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "book") {
            int n;
            in >> book.biffVersion >> book.codepage >> n;
        } else if (kind == "sheet") {
            XlrdSheet s;
            int index;
            std::string name;
            in >> index >> name >> s.nrows >> s.ncols >> s.frozen >> s.horzSplit >> s.horzFirstVisible >> s.vertSplit >>
                s.activePane >> s.selected >> s.visible;
            s.name = unhex(name);
            book.sheets.push_back(s);
        } else if (kind == "col") {
            int index, c, width;
            in >> index >> c >> width;
            book.sheets.at(index).columns[c] = {width, readXf(in)};
        } else if (kind == "cell") {
            int index, r, c;
            XlrdCell cell;
            in >> index >> r >> c >> cell.type >> cell.value;
            if (cell.type == 1 || cell.type == 6) cell.value = unhex(cell.value);
            cell.xf = readXf(in);
            book.sheets.at(index).cells[{r, c}] = cell;
        }
    }
    return book;
}

bool haveLibreOffice() { return runCommand("command -v soffice").status == 0; }

std::optional<std::string> convertWithLibreOffice(const std::string& file, const std::string& format,
                                                  const std::string& outDir, std::string& whyNot) {
    if (!haveLibreOffice()) {
        whyNot = "LibreOffice (soffice, package libreoffice-calc-nogui) is not installed";
        return std::nullopt;
    }
    // A private profile, so the run neither needs nor touches the user's own.
    const std::string profile = outDir + "/lo-profile";
    const std::string filter = format == "csv" ? "csv:Text - txt - csv (StarCalc):44,34,76" : format;
    const RunResult run = runCommand("HOME=" + quoted(outDir) + " soffice -env:UserInstallation=file://" + profile +
                                     " --headless --norestore --convert-to " + quoted(filter) + " --outdir " +
                                     quoted(outDir) + " " + quoted(file));
    const std::string stem = std::filesystem::path(file).stem().string();
    const std::string out = outDir + "/" + stem + "." + format;
    if (run.status != 0 || !std::filesystem::exists(out)) {
        whyNot = "LibreOffice could not convert the workbook: " + run.output;
        return std::nullopt;
    }
    return out;
}

std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        any = true;
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
            else if (ch == '"') quoted = false;
            else field += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            row.push_back(field), field.clear();
        } else if (ch == '\n') {
            row.push_back(field), field.clear();
            rows.push_back(row), row.clear();
            any = false;
        } else if (ch != '\r') {
            field += ch;
        }
    }
    if (any) row.push_back(field), rows.push_back(row);
    return rows;
}

}  // namespace xlstest

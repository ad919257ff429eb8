// The yardstick of the command benchmarks: a bare pugixml load of a file (and,
// with an output, pugixml's own save of it), as a process of its own.
//   pugixml_peer FILE [OUT]

#include <pugixml.hpp>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pugixml_peer FILE [OUT]\n");
        return 2;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file(argv[1]);
    if (!r) {
        std::fprintf(stderr, "pugixml_peer: %s: %s\n", argv[1], r.description());
        return 1;
    }
    if (argc > 2 && !doc.save_file(argv[2], "\t", pugi::format_indent)) return 1;
    return 0;
}

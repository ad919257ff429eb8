"""Prints what xlrd reads from a redundant link report, one fact a line.

Exits 77 when xlrd is missing, so the test can skip with the reason.
"""
import sys

try:
    import xlrd
except ImportError:
    print("python3-xlrd is not installed")
    sys.exit(77)

KINDS = {xlrd.XL_CELL_TEXT: "text", xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_BOOLEAN: "bool",
         xlrd.XL_CELL_BLANK: "blank", xlrd.XL_CELL_EMPTY: "empty"}


def fmt(book, xf_index):
    xf = book.xf_list[xf_index]
    b = xf.border
    fill = xf.background.pattern_colour_index if xf.background.fill_pattern == 1 else 0
    rgb = book.colour_map.get(fill) if fill else None
    edges = "".join("1" if s == 1 else "0" for s in
                    (b.left_line_style, b.top_line_style, b.bottom_line_style, b.right_line_style))
    return "bold=%d fill=%d rgb=%s edges=%s" % (
        book.font_list[xf.font_index].bold, fill, ",".join(map(str, rgb)) if rgb else "-", edges)


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    for sh in book.sheets():
        print("sheet %s rows=%d cols=%d frozen=%d split=%d" % (
            sh.name, sh.nrows, sh.ncols, sh.panes_are_frozen, sh.horz_split_pos))
        for c in range(sh.ncols):
            info = sh.colinfo_map.get(c)
            print("col %d width=%d %s" % (c, info.width if info else 0, fmt(book, info.xf_index) if info else "-"))
        for r in range(sh.nrows):
            for c in range(sh.row_len(r)):
                cell = sh.cell(r, c)
                value = cell.value
                if cell.ctype == xlrd.XL_CELL_NUMBER:
                    value = repr(value)
                elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
                    value = "True" if value else "False"
                print("cell %d %d %s [%s] %s" % (r, c, KINDS.get(cell.ctype, "?"), value,
                                                 fmt(book, sh.cell_xf_index(r, c))))


if __name__ == "__main__":
    main(sys.argv[1])

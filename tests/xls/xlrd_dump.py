"""Prints what xlrd reads from a workbook, one line per fact, for the C++ tests.

Exits 77 when xlrd is missing, so the caller can skip with the reason.
"""
import sys

try:
    import xlrd
except ImportError:
    print("python3-xlrd is not installed")
    sys.exit(77)


def hexed(text):
    return text.encode("utf-8").hex() or "-"


def xf_facts(book, xf_index):
    xf = book.xf_list[xf_index]
    font = book.font_list[xf.font_index]
    b = xf.border
    rgb = book.colour_map.get(xf.background.pattern_colour_index)
    return [font.bold, font.weight, xf.background.fill_pattern, xf.background.pattern_colour_index,
            ",".join(map(str, rgb)) if rgb else "none",
            b.left_line_style, b.top_line_style, b.bottom_line_style, b.right_line_style,
            b.left_colour_index, b.top_colour_index, b.bottom_colour_index, b.right_colour_index]


def main(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    print("book", book.biff_version, book.codepage, book.nsheets)
    for index in range(book.nsheets):
        sh = book.sheet_by_index(index)
        print("sheet", index, hexed(sh.name), sh.nrows, sh.ncols, sh.panes_are_frozen, sh.horz_split_pos,
              sh.horz_split_first_visible, sh.vert_split_pos, sh.split_active_pane, sh.sheet_selected,
              sh.sheet_visible)
        for c, info in sorted(sh.colinfo_map.items()):
            print("col", index, c, info.width, *xf_facts(book, info.xf_index))
        for r in range(sh.nrows):
            for c in range(sh.row_len(r)):
                cell = sh.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    value = hexed(cell.value)
                elif cell.ctype == xlrd.XL_CELL_BLANK:
                    value = "-"
                else:
                    value = repr(cell.value)
                print("cell", index, r, c, cell.ctype, value, *xf_facts(book, sh.cell_xf_index(r, c)))


if __name__ == "__main__":
    main(sys.argv[1])

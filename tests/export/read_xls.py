#!/usr/bin/python3
"""Prints the cell texts of the first sheet of an .xls file as JSON rows, read by xlrd."""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1])
sheet = book.sheet_by_index(0)
rows = []
for r in range(sheet.nrows):
    rows.append([str(sheet.cell_value(r, c)) for c in range(sheet.ncols)])
while rows and all(c == "" for c in rows[-1]):
    rows.pop()
json.dump(rows, sys.stdout, ensure_ascii=False)

#!/usr/bin/python3
"""Prints the cell texts of the first sheet of an .xlsx file as JSON rows, read by openpyxl,
in the same form as read_xls.py prints an .xls file."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1], read_only=True)
sheet = book.worksheets[0]
rows = []
width = sheet.max_column or 0
for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row or 0, max_col=width, values_only=True):
    rows.append(["" if v is None else str(v) for v in row] + [""] * (width - len(row)))
while rows and all(c == "" for c in rows[-1]):
    rows.pop()
json.dump(rows, sys.stdout, ensure_ascii=False)

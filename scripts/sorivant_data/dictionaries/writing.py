"""Writing a dictionary and the row map beside it."""

ROW_MAP_HEADER = "# ROW\tSOURCE\tLEMMA\tPOS\tREGISTER\tLINE_END\n"


def write_dic(path, rows):
    text = "".join(f"{r.source},{r.dialect}\r\n" for r in rows)
    with open(path, "wb") as f:
        f.write(text.encode("cp932"))


def write_row_map(path, rows):
    """X.rows.tsv: for each row of X.dic, in order, the source line that made it, the word it
    stands for, the sentence registers it belongs to and, for a row that ends a sentence with
    its stop, the row as it stands where the line ends the sentence instead (だ,じゃ of だ。,じゃ。)."""
    lines = [ROW_MAP_HEADER]
    lines += [f"{n}\t{r.where}\t{r.lemma}\t{r.pos}\t{r.register}\t{r.line_end}\n" for n, r in enumerate(rows, 1)]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(lines))


def row_map_name(dic_name):
    return dic_name[: -len(".dic")] + ".rows.tsv" if dic_name.endswith(".dic") else dic_name + ".rows.tsv"

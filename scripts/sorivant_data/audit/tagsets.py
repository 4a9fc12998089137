"""Which UniDic parts of speech stand for the word a row map names in IPAdic's terms.

The row map writes each row's word as IPAdic reads it. UniDic cuts and files some words otherwise: the
contractions of ている and てしまう are auxiliaries (てる, ちゃう), やすい of 読みやすい is a suffix, the
explanatory の is a 準体助詞, では's で is the copula. A UniDic reading in one of the classes listed for the
row's class is the row's word in the other tag set, not a misfire.
"""

# IPAdic class (its levels, a prefix of the row's), the row's lemmas it holds for (empty: every lemma),
# the UniDic classes (prefixes of the token's levels) that stand for the same word.
CLASSES = (
    # Verbs, and the auxiliary verbs IPAdic files as dependent verbs (動詞,非自立).
    ("動詞", (), ("動詞", "接尾辞,動詞的")),
    ("動詞", ("てる", "でる", "ちゃう", "じゃう", "ちまう", "じまう", "とく", "どく", "てく", "でく"), ("助動詞",)),
    # Adjectives, and the dependent ones UniDic files as suffixes (やすい, にくい, づらい, がたい, っぽい).
    ("形容詞", (), ("形容詞", "接尾辞,形容詞的")),
    ("助動詞", (), ("助動詞",)),
    # IPAdic files the ない of 美しくない and 問題ない as 助動詞, UniDic as the adjective 無い.
    ("助動詞", ("ない",), ("形容詞",)),
    # Particles: the second level decides (から of a reason against から of a place).
    ("助詞,格助詞", (), ("助詞,格助詞",)),
    ("助詞,格助詞", ("で",), ("助動詞",)),  # では, でも: UniDic's copula で
    ("助詞,接続助詞", (), ("助詞,接続助詞",)),
    ("助詞,接続助詞", ("て", "で"), ("助動詞",)),  # てます, でます: the て of UniDic's てる
    ("助詞,係助詞", (), ("助詞,係助詞",)),
    ("助詞,副助詞", (), ("助詞,副助詞",)),
    ("助詞,並立助詞", (), ("助詞,副助詞", "助詞,格助詞")),
    ("助詞,副助詞／並立助詞／終助詞", (), ("助詞,副助詞", "助詞,終助詞")),
    ("助詞,終助詞", (), ("助詞,終助詞",)),
    ("助詞,特殊", (), ("助詞,終助詞", "助詞,副助詞")),
    ("助詞,副詞化", (), ("助詞,格助詞", "助動詞")),
    ("助詞,連体化", ("の",), ("助詞,格助詞",)),
    # The explanatory の (食べるの?, なのね): IPAdic files it as 終助詞, as 名詞,非自立 or, before ?, as
    # 連体化; UniDic as 準体助詞 or 終助詞.
    ("助詞,終助詞", ("の",), ("助詞,準体助詞",)),
    ("助詞,連体化", ("の",), ("助詞,終助詞", "助詞,準体助詞")),
    ("名詞,非自立", ("の", "ん"), ("助詞,準体助詞", "助詞,終助詞")),
    # Nouns: UniDic sets pronouns, na-adjective stems and suffixes apart.
    ("名詞", (), ("名詞", "代名詞", "形状詞", "接尾辞")),
    ("名詞,副詞可能", (), ("副詞",)),
    # Adverbs: an adjective's く form (よく, 早く), a na-adjective's stem (いろいろ); not the そう of
    # 降りそうだ (形状詞,助動詞語幹).
    ("副詞", (), ("副詞", "形容詞", "形状詞,一般")),
    ("連体詞", (), ("連体詞",)),
    ("接続詞", (), ("接続詞",)),
    ("感動詞", (), ("感動詞",)),
    ("フィラー", (), ("感動詞,フィラー",)),
    ("接頭詞", (), ("接頭辞",)),
    ("記号", (), ("補助記号", "記号")),
)


def _levels(pos):
    return tuple(x.strip() for x in pos.split(",") if x.strip()) if isinstance(pos, str) else tuple(pos)


def _compatible(ipadic_class, row_levels):
    """The row's part of speech lies in the class: equal wherever both name a level (a row that names
    動詞 alone lies in 動詞,非自立)."""
    return all(a == b for a, b in zip(ipadic_class, row_levels))


def _within(unidic_class, token_levels):
    return len(token_levels) >= len(unidic_class) and all(a == b for a, b in zip(unidic_class, token_levels))


def known(row_pos):
    """Whether the table speaks of the row's part of speech at all."""
    levels = _levels(row_pos)
    return any(_compatible(_levels(c), levels) for c, _, _ in CLASSES)


def unidic_classes(row_pos, lemma):
    """The UniDic classes that may stand for the row's word."""
    levels = _levels(row_pos)
    out = []
    for ipadic, lemmas, unidic in CLASSES:
        c = _levels(ipadic)
        if len(c) > len(levels) and c[0] != "助詞" and not lemmas:
            continue  # a finer class than the row names decides nothing for it
        if _compatible(c, levels) and (not lemmas or lemma in lemmas):
            out.extend(unidic)
    return tuple(dict.fromkeys(out))


def same_class(row_pos, lemma, token):
    """Whether a UniDic token's part of speech may be the row's word."""
    if not row_pos or not known(row_pos):
        return True
    levels = tuple(p for p in token.pos if p)
    return any(_within(_levels(c), levels) for c in unidic_classes(row_pos, lemma))

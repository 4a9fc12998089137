"""The running text of a Debian package's documentation: its manual pages and its HTML pages."""
import gzip
import os
from html.parser import HTMLParser

from . import manpages

# Elements that end a paragraph; their text and the text after them are apart.
BLOCKS = {
    "p", "div", "br", "li", "ul", "ol", "dl", "dt", "dd", "table", "tr", "td", "th", "caption", "h1", "h2", "h3",
    "h4", "h5", "h6", "title", "blockquote", "section", "article", "header", "footer", "nav", "hr", "figure",
    "figcaption", "body", "html", "head",
}
# Elements whose text is not prose: program text, code listings, scripts.
SKIPPED = {"pre", "script", "style", "textarea", "svg", "math"}


class _Text(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.out = []
        self.current = []
        self.skipping = 0

    def flush(self):
        text = manpages._join(self.current)
        if text:
            self.out.append(text)
        self.current = []

    def handle_starttag(self, tag, attrs):
        if tag in SKIPPED:
            self.flush()
            self.skipping += 1
        elif tag in BLOCKS:
            self.flush()

    def handle_startendtag(self, tag, attrs):
        if tag in BLOCKS:
            self.flush()

    def handle_endtag(self, tag):
        if tag in SKIPPED:
            self.skipping = max(0, self.skipping - 1)
            self.flush()
        elif tag in BLOCKS:
            self.flush()

    def handle_data(self, data):
        if self.skipping:
            return
        # A source line break inside a paragraph is no break: joined as the roff text is.
        lines = data.split("\n")
        if self.current and lines and not lines[0][:1].isspace():
            # Text continuing an inline element on the same line (…<code>x</code>です).
            self.current[-1] += lines.pop(0)
        self.current.extend(lines)


def html_paragraphs(text):
    parser = _Text()
    parser.feed(text)
    parser.close()
    parser.flush()
    return parser.out


def read(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        return f.read().decode("utf-8", errors="replace")


def is_html(path):
    return path.endswith((".html", ".htm", ".html.gz", ".xhtml"))


def package_files(package):
    """(version, manual pages, HTML pages) that the package installs."""
    version = manpages._dpkg_query("-W", "-f=${Version}", package).strip()
    files = sorted(p for p in manpages._dpkg_query("-L", package).splitlines() if os.path.isfile(p))
    man = [p for p in files if p.startswith("/usr/share/man/")]
    html = [p for p in files if is_html(p)]
    if not man and not html:
        raise manpages.NoPages(f"{package} {version} installs neither manual pages nor HTML pages")
    return version, man, html


def package_paragraphs(package):
    """The paragraphs of every manual page and HTML page the package installs, in a stable order."""
    _, man, html = package_files(package)
    yield from manpages.corpus_paragraphs(paths=man) if man else ()
    for path in html:
        yield from html_paragraphs(read(path))

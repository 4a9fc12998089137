// The converter's JavaScript face over the WebAssembly module: dictionaries
// from bytes, text and file bytes converted exactly as sorivant-convert
// --exact converts them, substitutions explained. Works in a page, a worker
// (importScripts) and Node (require).
(function (root) {
  'use strict';

  // Large inputs go through the module a block at a time, so its memory stays
  // a few blocks whatever the input's size.
  const kBlock = 1 << 20;
  const kMarkFields = 7;

  // A dictionary that could not be loaded: reason is a code ("noComma",
  // "tooManyRows", ...), line the 1-based dictionary line (0 when the failure
  // is not about one line), message the account in Japanese.
  class SorivantError extends Error {
    constructor(error) {
      super(error.message);
      this.name = 'SorivantError';
      this.reason = error.reason;
      this.file = error.file;
      this.line = error.line;
    }
  }

  function bytesOf(data) {
    if (data instanceof Uint8Array) return data;
    if (data instanceof ArrayBuffer) return new Uint8Array(data);
    if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
    throw new TypeError('bytes must be a Uint8Array or an ArrayBuffer');
  }

  function failure(reason, message) {
    const e = new Error(message);
    e.reason = reason;
    return e;
  }

  // What the module failed at comes back as {failure, message}.
  function checked(value) {
    if (value && value.failure) throw failure(value.failure, value.message);
    return value;
  }

  // Every argument is copied into the module's memory unchecked, twice; one
  // that would not fit is refused here instead.
  function hold(module, bytes) {
    if (!module.canHold(2 * bytes + 64)) throw failure('outOfMemory', module.outOfMemoryWords());
  }

  // The module hands texts over as their UTF-16 units.
  function textOf(units) {
    const pieces = [];
    for (let at = 0; at < units.length; at += 8192)
      pieces.push(String.fromCharCode.apply(null, units.subarray(at, at + 8192)));
    return pieces.join('');
  }

  function joinBytes(parts) {
    let size = 0;
    for (const p of parts) size += p.length;
    const out = new Uint8Array(size);
    let at = 0;
    for (const p of parts) {
      out.set(p, at);
      at += p.length;
    }
    return out;
  }

  // Where a long text may be cut with the same result as converting it whole:
  // just after a line end, which no dictionary source holds. -1 when the
  // stretch has none.
  function cutAfterLineEnd(text, from, to) {
    for (let i = to - 1; i >= from; i--) {
      const c = text.charCodeAt(i);
      if (c === 10 || c === 13) return i + 1;
    }
    return -1;
  }

  // One file's conversion, fed as its bytes come; each call returns the bytes
  // that are ready, in the file's own encoding.
  class FileConverter {
    constructor(handle, module) {
      this._c = handle;
      this._m = module;
    }
    feed(data) {
      const bytes = bytesOf(data);
      hold(this._m, bytes.length);
      return checked(this._c.feed(bytes));
    }
    // The last bytes; result() is final after this.
    finish() {
      const out = checked(this._c.finish());
      this._result = this._c.result();
      this._c.delete();
      this._c = null;
      return out;
    }
    // {status: "ok" | "undecodable", badByte (1-based, 0 when none),
    //  encoding ("Shift_JIS", "UTF-8 (BOM)", ...), encodingWords ("Shift_JIS
    //  (コードページ 932)"), unmappable, and when undecodable undecodableWords
    //  ("12 バイト目は UTF-8 の文字ではありません")}
    result() {
      return this._result || this._c.result();
    }
    dispose() {
      if (this._c) this._c.delete();
      this._c = null;
    }
  }

  class Dictionary {
    constructor(handle, name, module) {
      this._d = handle;
      this._m = module;
      this.name = name;
    }
    get rows() {
      return this._d.rows();
    }
    // The encoding the dictionary file was read in.
    get encoding() {
      return this._d.encoding();
    }
    // Lines whose dialect text was longer than 20 characters and was cut.
    get cutLines() {
      return this._d.cutLines();
    }
    // Lines holding bytes that are not text: [{line, firstBadByte}].
    get damagedLines() {
      return this._d.damagedLines();
    }
    // The same in words, as a message names them: "3 行目 (40 バイト目)、…".
    get damagedLineWords() {
      return this._d.damagedLineWords();
    }
    // The encoding read, in words: "Shift_JIS (コードページ 932)".
    get encodingWords() {
      return this._d.encodingWords();
    }
    // The row map (NAME.rows.tsv) that says which source line made each row;
    // false when it does not describe exactly these rows.
    setRowMap(text) {
      return this._d.setRowMap(text);
    }
    // Row n (1-based, the dictionary's line) as {line, source, dialect, origin}.
    row(line) {
      const i = line - 1;
      return {line, source: this._d.sourceOf(i), dialect: this._d.dialectOf(i), origin: this._d.originOf(i)};
    }

    convert(text) {
      if (text.length <= kBlock) return this._convert(text);
      const parts = [];
      let at = 0;
      while (at < text.length) {
        let end = Math.min(text.length, at + kBlock);
        if (end < text.length) {
          const cut = cutAfterLineEnd(text, at, end);
          end = cut > at ? cut : text.length;
        }
        parts.push(this._convert(text.slice(at, end)));
        at = end;
      }
      return parts.join('');
    }

    _convert(text) {
      hold(this._m, 2 * text.length);
      return textOf(checked(this._d.convert(text)));
    }

    // Every substitution of convert(text), in text order, as flat numbers:
    // kMarkFields a substitution (inStart, inEnd, outStart, outEnd, line,
    // column, dictionary line), offsets in UTF-16 units from 0.
    markNumbers(text) {
      hold(this._m, 2 * text.length);
      return checked(this._d.mark(text));
    }

    // The substitutions as --explain lists them, each placed in the input and
    // the output: {start, end, outStart, outEnd, line, column, row (the
    // dictionary's line), source, dialect, origin}.
    explain(text) {
      const n = this.markNumbers(text);
      const rows = new Map();
      const list = [];
      for (let i = 0; i < n.length; i += kMarkFields) {
        const line = n[i + 6];
        if (!rows.has(line)) rows.set(line, this.row(line));
        const r = rows.get(line);
        list.push({
          start: n[i], end: n[i + 1], outStart: n[i + 2], outEnd: n[i + 3],
          line: n[i + 4], column: n[i + 5], row: line,
          source: r.source, dialect: r.dialect, origin: r.origin,
        });
      }
      return list;
    }

    // encoding: "Shift_JIS" or "UTF-8" to force one; detected otherwise.
    openFileConverter(options = {}) {
      return new FileConverter(this._d.openFileConverter(options.encoding || ''), this._m);
    }

    // A whole file's bytes converted, a block at a time:
    // {bytes, status, badByte, encoding, unmappable}.
    convertBytes(data, options = {}) {
      const bytes = bytesOf(data);
      const converter = this.openFileConverter(options);
      const parts = [];
      try {
        for (let at = 0; at < bytes.length; at += kBlock)
          parts.push(converter.feed(bytes.subarray(at, Math.min(bytes.length, at + kBlock))));
        parts.push(converter.finish());
      } finally {
        converter.dispose();
      }
      return Object.assign({bytes: joinBytes(parts)}, converter.result());
    }

    dispose() {
      if (this._d) this._d.delete();
      this._d = null;
    }
  }

  class Sorivant {
    constructor(module) {
      this._m = module;
    }
    // Throws SorivantError when the bytes break the dictionary format; name
    // only names the file in the message.
    loadDictionary(data, options = {}) {
      const name = options.name || '';
      const bytes = bytesOf(data);
      hold(this._m, bytes.length);
      const loaded = this._m.loadDictionary(bytes, name);
      if (loaded.error) throw new SorivantError(loaded.error);
      const dic = new Dictionary(loaded.dictionary, name, this._m);
      if (options.rowMap) dic.setRowMap(options.rowMap);
      return dic;
    }
    // The most bytes a dictionary file may hold; reading one more is enough
    // to have a larger file refused.
    get maxDictionaryBytes() {
      return this._m.maxDictionaryBytes;
    }
    // A file's text as a conversion reads it: {text, encoding, badByte}.
    decodeFile(data) {
      const bytes = bytesOf(data);
      hold(this._m, bytes.length);
      const decoded = checked(this._m.decodeFile(bytes));
      decoded.text = textOf(decoded.text);
      return decoded;
    }
  }

  // factory: the module's loader (SorivantModule); options go to it
  // (locateFile, wasmBinary).
  async function create(factory, options = {}) {
    return new Sorivant(await factory(options));
  }

  const api = {create, SorivantError, blockSize: kBlock, markFields: kMarkFields};
  if (typeof module !== 'undefined' && module.exports) module.exports = api;
  else root.Sorivant = api;
})(typeof self !== 'undefined' ? self : globalThis);

// Converts off the page's thread, so typing never waits for a conversion.
// Messages in: {type: "dialect", id, dialect} | {type: "userDictionary", id,
// name, file} | {type: "convert", id, text} | {type: "file", id, file}.
// Each gets one answer with the same id.
'use strict';
// The single-file page (sorivant.html) carries the module, the API and the
// shipped files inside itself, as self.SorivantEmbedded, and nothing is fetched.
if (!self.SorivantEmbedded) importScripts('sorivant.js', 'sorivant-api.js');

const kShipped = {
  hiroshima: {name: '広島弁.dic', dic: 'dic/hiroshima.dic', rows: 'dic/hiroshima.rows.tsv'},
  bingo: {name: '備後弁.dic', dic: 'dic/bingo.dic', rows: 'dic/bingo.rows.tsv'},
};
// Beyond this many characters the output is shown without its marks: a page
// holding hundreds of thousands of them would stall the browser.
const kMarkLimit = 200000;
const kBlobEvery = 8 * Sorivant.blockSize;

let sorivant = null;
let dictionary = null;
const started = Sorivant.create(SorivantModule).then((s) => (sorivant = s));

function embedded(url) {
  const base64 = self.SorivantEmbedded && self.SorivantEmbedded[url];
  if (base64 === undefined) return null;
  const raw = atob(base64);
  const bytes = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
  return bytes;
}

async function fetchOk(url, as) {
  const inside = embedded(url);
  if (inside) return as === 'text' ? new TextDecoder().decode(inside) : inside;
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status}`);
  return as === 'text' ? response.text() : new Uint8Array(await response.arrayBuffer());
}

function describe(dic) {
  return {name: dic.name, rows: dic.rows, encoding: dic.encoding, encodingWords: dic.encodingWords,
          cutLines: dic.cutLines, damagedLines: dic.damagedLines, damagedLineWords: dic.damagedLineWords};
}

function use(dic) {
  if (dictionary) dictionary.dispose();
  dictionary = dic;
  return {type: 'dictionary', dictionary: describe(dic)};
}

async function loadShipped(key) {
  const shipped = kShipped[key];
  if (!shipped) throw new Error(`no dialect ${key}`);
  // The files come while the module starts.
  const [bytes, rows] = await Promise.all([fetchOk(shipped.dic), fetchOk(shipped.rows, 'text'), started]);
  return use(sorivant.loadDictionary(bytes, {name: shipped.name, rowMap: rows}));
}

// A user's dictionary is read no further than the largest one allowed.
async function readStart(file) {
  return new Uint8Array(await file.slice(0, sorivant.maxDictionaryBytes + 1).arrayBuffer());
}

function loadUser(name, bytes) {
  try {
    return use(sorivant.loadDictionary(bytes, {name}));
  } catch (e) {
    if (!(e instanceof Sorivant.SorivantError)) throw e;
    // The dictionary in force stays.
    return {type: 'dictionaryError',
            error: {reason: e.reason, file: e.file, line: e.line, message: e.message}};
  }
}

function convert(text) {
  const out = dictionary.convert(text);
  if (text.length > kMarkLimit) return {type: 'converted', text: out, marks: null, rows: null};
  const marks = dictionary.markNumbers(text);
  const rows = {};
  for (let i = 6; i < marks.length; i += Sorivant.markFields) {
    const line = marks[i];
    if (!(line in rows)) rows[line] = dictionary.row(line);
  }
  return {type: 'converted', text: out, marks, rows};
}

// A file read a block at a time and converted as it is read; the output goes
// into a Blob, which the browser may keep out of the page's memory.
async function convertFile(file) {
  const converter = dictionary.openFileConverter();
  let blob = new Blob([]);
  let parts = [];
  let held = 0;
  // The parts go into the Blob every few blocks, so the worker holds no
  // more than that of the output at once.
  const keep = (bytes) => {
    parts.push(bytes);
    held += bytes.length;
    if (held < kBlobEvery) return;
    blob = new Blob([blob, ...parts]);
    parts = [];
    held = 0;
  };
  try {
    for (let at = 0; at < file.size; at += Sorivant.blockSize) {
      const block = await file.slice(at, at + Sorivant.blockSize).arrayBuffer();
      keep(converter.feed(new Uint8Array(block)));
    }
    keep(converter.finish());
  } finally {
    converter.dispose();
  }
  const result = converter.result();
  const answer = {type: 'fileConverted', name: file.name, size: file.size, result,
                  blob: new Blob([blob, ...parts], {type: file.type || 'text/plain'}), text: null};
  // A file small enough also shows in the boxes, as the program opens it.
  if (file.size <= Sorivant.blockSize) {
    const decoded = sorivant.decodeFile(new Uint8Array(await file.arrayBuffer()));
    if (!decoded.badByte) answer.text = decoded.text;
  }
  return answer;
}

self.onmessage = async (event) => {
  const m = event.data;
  let answer;
  try {
    if (m.type !== 'dialect') await started;
    if (m.type === 'dialect') answer = await loadShipped(m.dialect);
    else if (m.type === 'userDictionary') answer = loadUser(m.name, await readStart(m.file));
    else if (m.type === 'convert') answer = convert(m.text);
    else if (m.type === 'file') answer = await convertFile(m.file);
    else throw new Error(`unknown message ${m.type}`);
  } catch (e) {
    answer = {type: 'failure', message: String(e && e.message ? e.message : e)};
  }
  answer.id = m.id;
  answer.request = m.type;
  self.postMessage(answer, answer.marks ? [answer.marks.buffer] : []);
};

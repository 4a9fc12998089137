// The page: the text box, its dialect rendering as the user types, the
// dictionary choice, files opened and saved. All conversion happens in the
// worker; this thread only shows what comes back.
'use strict';

const $ = (id) => document.getElementById(id);
const source = $('source');
const result = $('result');
const tip = $('tip');
const status = $('status');
const alertBox = $('alert');
const dialect = $('dialect');
const download = $('download');

const kDialectNames = {hiroshima: '広島弁', bingo: '備後弁'};
const kMarkFields = 7;

// The single-file page carries the worker's source in a script element.
const workerSource = document.getElementById('worker-source');
const worker = new Worker(workerSource ?
  URL.createObjectURL(new Blob([workerSource.textContent], {type: 'text/javascript'})) : 'worker.js');
let nextId = 1;
const waiting = new Map();

function ask(message, transfer = []) {
  const id = nextId++;
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    worker.postMessage(Object.assign({id}, message), transfer);
  });
}

worker.onmessage = (event) => {
  const resolve = waiting.get(event.data.id);
  waiting.delete(event.data.id);
  if (resolve) resolve(event.data);
};
worker.onerror = (event) => {
  console.error('worker failed:', event.message);
  say('変換の仕組みが止まってしもぉた。ページを読み込み直してください。');
};

function say(text) {
  status.textContent = text;
}

function warn(text) {
  alertBox.textContent = text;
  alertBox.hidden = !text;
}

// ---- conversion as the user types: one request at a time, the latest wins.

let converting = false;
let stale = false;
let shown = {text: '', marks: null, rows: null};

function requestConversion() {
  if (converting) {
    stale = true;
    return;
  }
  converting = true;
  stale = false;
  const text = source.value;
  ask({type: 'convert', text}).then((answer) => {
    converting = false;
    if (answer.type === 'converted') show(answer);
    else console.error('conversion failed:', answer.message);
    if (stale) requestConversion();
    else document.documentElement.dataset.converted = String(answer.id);
  });
}

// The output goes in as blocks of whole lines, each laid out only when it
// scrolls into view (content-visibility), so a long text shows without
// holding up typing. No mark spans a line end, so none spans two blocks.
const kBlockChars = 4096;

function blockEnd(text, at) {
  const end = at + kBlockChars;
  if (end >= text.length) return text.length;
  const before = text.lastIndexOf('\n', end - 1);
  if (before >= at) return before + 1;
  const after = text.indexOf('\n', end);
  return after < 0 ? text.length : after + 1;
}

function show(answer) {
  shown = answer;
  hideTip();
  const out = answer.text;
  const marks = answer.marks;
  const blocks = document.createDocumentFragment();
  let i = 0;
  for (let at = 0; at < out.length;) {
    const end = blockEnd(out, at);
    const block = document.createElement('div');
    block.className = 'block';
    let pos = at;
    for (; marks && i < marks.length && marks[i + 2] < end; i += kMarkFields) {
      const start = marks[i + 2];
      if (start > pos) block.append(out.slice(pos, start));
      const mark = document.createElement('mark');
      mark.textContent = out.slice(start, marks[i + 3]);
      mark.dataset.k = String(i / kMarkFields);
      mark.tabIndex = -1;
      block.append(mark);
      pos = marks[i + 3];
    }
    if (pos < end) block.append(out.slice(pos, end));
    blocks.append(block);
    at = end;
  }
  result.replaceChildren(blocks);
  const count = marks ? marks.length / kMarkFields : null;
  if (out.length === 0) say('');
  else if (count === null) say('変換しました (長い文章なので置き換えた所の印は省いています)。');
  else say(`変換しました: 置き換え ${count} か所。`);
}

// ---- the explanation of a mark: where it is, which row, which source line.

let current = null;

function explanation(k) {
  const m = shown.marks;
  const i = k * kMarkFields;
  const row = shown.rows[m[i + 6]];
  // As sorivant-convert --explain lists it: position (line:column) row.
  const place = `${m[i] + 1} (${m[i + 4]}:${m[i + 5]}) ${row.line}行目`;
  return {place, origin: row.origin, change: `${row.source} → ${row.dialect}`};
}

function showTip(mark) {
  if (current) current.classList.remove('current');
  current = mark;
  mark.classList.add('current');
  const e = explanation(Number(mark.dataset.k));
  tip.replaceChildren();
  const place = document.createElement('div');
  place.textContent = e.place + (e.origin ? '' : ':');
  if (e.origin) {
    const origin = document.createElement('span');
    origin.className = 'origin';
    origin.textContent = ` [${e.origin}]`;
    place.append(origin, ':');
  }
  const change = document.createElement('div');
  change.textContent = e.change;
  tip.append(place, change);
  tip.hidden = false;
  mark.setAttribute('aria-describedby', 'tip');
  const box = mark.getBoundingClientRect();
  const width = tip.offsetWidth;
  const left = Math.max(8, Math.min(box.left + window.scrollX, window.scrollX + document.documentElement.clientWidth - width - 8));
  tip.style.left = `${left}px`;
  tip.style.top = `${box.bottom + window.scrollY + 6}px`;
}

function hideTip() {
  if (current) {
    current.classList.remove('current');
    current.removeAttribute('aria-describedby');
  }
  current = null;
  tip.hidden = true;
}

result.addEventListener('mouseover', (event) => {
  const mark = event.target.closest('mark');
  if (mark) showTip(mark);
});
result.addEventListener('mouseleave', hideTip);
result.addEventListener('click', (event) => {
  const mark = event.target.closest('mark');
  if (mark && mark !== current) showTip(mark);
  else if (!mark) hideTip();
});
result.addEventListener('keydown', (event) => {
  const marks = result.querySelectorAll('mark');
  if (event.key === 'Escape') {
    hideTip();
    result.focus();
    return;
  }
  if (marks.length === 0 || (event.key !== 'ArrowRight' && event.key !== 'ArrowLeft')) return;
  event.preventDefault();
  const k = current ? Number(current.dataset.k) : -1;
  const next = event.key === 'ArrowRight' ? Math.min(k + 1, marks.length - 1) : Math.max(k - 1, 0);
  marks[next].focus();
  showTip(marks[next]);
});
result.addEventListener('focusout', (event) => {
  if (!result.contains(event.relatedTarget)) hideTip();
});

// ---- dictionaries

function shownDictionary(d) {
  $('dictionaryName').textContent = d.name;
  const notes = [];
  if (d.rows === 0) notes.push(`辞書「${d.name}」に行がないけぇ、何も置き換えんよ。`);
  if (d.damagedLines.length > 0) {
    notes.push(`辞書「${d.name}」の ${d.damagedLineWords} に ${d.encodingWords} として読めんバイトがあるけぇ、` +
               'その行で置き換えた所は文字化けするかもしれん。');
  }
  const cut = d.cutLines;
  if (cut.length > 0) {
    notes.push(`辞書「${d.name}」で置き換え先が 20 文字を超える行は、20 文字までを使います。` +
               `20 文字で切った行: ${cut.slice(0, 10).join(', ')}${cut.length > 10 ? ` ほか ${cut.length - 10} 行` : ''}。`);
  }
  $('dictionaryNote').textContent = notes.join('\n');
}

async function chooseDialect(key) {
  const answer = await ask({type: 'dialect', dialect: key});
  if (answer.type !== 'dictionary') {
    console.error('dictionary failed:', answer.message);
    warn('辞書を読み込めんかったけぇ、今の辞書のままにしとくで。');
    return false;
  }
  warn('');
  shownDictionary(answer.dictionary);
  $('resultLabel').textContent = kDialectNames[key];
  return true;
}

dialect.addEventListener('change', async () => {
  const changed = dialect.value === 'user' ? await useUserDictionary(userDictionary) : await chooseDialect(dialect.value);
  requestConversion();
  if (changed && openedFile) convertFile(openedFile);
});

let userDictionary = null;

async function useUserDictionary(picked) {
  const answer = await ask({type: 'userDictionary', name: picked.name, file: picked.file});
  if (answer.type === 'dictionaryError') {
    const e = answer.error;
    warn(`辞書を読み込めんかったけぇ、今の辞書のままにしとくで。\n${e.message}`);
    alertBox.dataset.reason = e.reason;
    alertBox.dataset.line = String(e.line);
    return false;
  }
  if (answer.type !== 'dictionary') {
    // The file could not be read again (moved or deleted since it was picked).
    console.warn('dictionary failed:', answer.message);
    warn(`辞書を読み込めんかったけぇ、今の辞書のままにしとくで。\n「${picked.name}」を読めんかった。`);
    return false;
  }
  warn('');
  userDictionary = picked;
  const option = dialect.querySelector('option[value="user"]');
  option.disabled = false;
  option.textContent = `自分の辞書 (${picked.name})`;
  dialect.value = 'user';
  shownDictionary(answer.dictionary);
  $('resultLabel').textContent = picked.name.replace(/\.dic$/i, '');
  say(`辞書「${picked.name}」を読み込みました (${answer.dictionary.rows} 行)。`);
  return true;
}

$('dicFile').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (!file) return;
  if (await useUserDictionary({name: file.name, file})) {
    requestConversion();
    if (openedFile) convertFile(openedFile);
  }
});

// ---- files: opened, converted in their own encoding, saved

let downloadUrl = null;

// The file last opened is converted again when the dictionary changes.
let openedFile = null;

async function convertFile(file) {
  openedFile = file;
  say(`「${file.name}」を変換しています…`);
  const answer = await ask({type: 'file', file});
  if (answer.type !== 'fileConverted') {
    console.error('file failed:', answer.message);
    warn(`「${file.name}」を変換できんかった。`);
    return;
  }
  const r = answer.result;
  if (downloadUrl) URL.revokeObjectURL(downloadUrl);
  downloadUrl = URL.createObjectURL(answer.blob);
  download.href = downloadUrl;
  download.download = answer.name;
  download.textContent = `「${answer.name}」の変換を保存`;
  download.hidden = false;
  download.dataset.encoding = r.encoding;
  download.dataset.status = r.status;
  if (r.status === 'undecodable') {
    warn(`「${answer.name}」の ${r.undecodableWords}。その手前までを変換したで。`);
  } else {
    warn(r.unmappable ? `${r.encodingWords} で書けん文字が ${r.unmappable} 個あったけぇ、「?」などにしたで。` : '');
  }
  if (answer.text !== null) {
    source.value = answer.text;
    requestConversion();
  }
  say(`「${answer.name}」を変換しました (${r.encodingWords})。保存するには「${download.textContent}」を押してください。`);
  document.documentElement.dataset.file = String(answer.id);
}

$('textFile').addEventListener('change', (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (file) convertFile(file);
});

// ---- copy

$('copy').addEventListener('click', async () => {
  const text = shown.text;
  try {
    await navigator.clipboard.writeText(text);
  } catch (e) {
    // Without the clipboard permission (an insecure origin), the selection
    // route still copies.
    const range = document.createRange();
    range.selectNodeContents(result);
    const selection = getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    document.execCommand('copy');
    selection.removeAllRanges();
  }
  say('変換した文をコピーしました。');
});

source.addEventListener('input', requestConversion);

// ---- start

chooseDialect(dialect.value).then((ok) => {
  if (!ok) return;
  performance.mark('sorivant-ready');
  document.documentElement.dataset.ready = '1';
  say('準備ができました。');
  if (source.value) requestConversion();
  // The offline copy is fetched once the page is in use, never before.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline copy unavailable:', e.message));
  }
});

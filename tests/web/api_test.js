// The JavaScript API over the WebAssembly module, run in Node on the
// single-file build: dictionaries from bytes and their failures, text and
// file bytes converted, substitutions placed in both texts.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const source = process.env.SORIVANT_SOURCE_DIR;
const factory = require(process.env.SORIVANT_MODULE);
const Sorivant = require(path.join(source, 'web/site/sorivant-api.js'));

const sjis = new TextDecoder('shift_jis');
const utf8 = new TextEncoder();
const dicBytes = (name) => fs.readFileSync(path.join(source, 'data', name));

let sv;
let hiroshima;
test.before(async () => {
  sv = await Sorivant.create(factory);
  hiroshima = sv.loadDictionary(dicBytes('広島弁.dic'), {
    name: '広島弁.dic', rowMap: fs.readFileSync(path.join(source, 'data/広島弁.rows.tsv'), 'utf8')});
});

function lines(n, line = (i) => `語${i},言${i}`) {
  return Array.from({length: n}, (_, i) => line(i + 1)).join('\r\n') + '\r\n';
}

test('a dictionary that breaks the format is refused with its reason, line and account', () => {
  const cases = [
    {name: 'no-comma', text: 'あ,い\r\nう\r\n', reason: 'noComma', line: 2},
    {name: 'blank', text: 'あ,い\r\n\r\nう,え\r\n', reason: 'emptyLine', line: 2},
    {name: 'extra-end', text: 'あ,い\r\n\r\n', reason: 'emptyLine', line: 2},
    {name: 'empty-source', text: 'あ,い\r\n,え\r\n', reason: 'emptySource', line: 2},
    {name: 'too-many', text: lines(10001), reason: 'tooManyRows', line: 10001},
    {name: 'too-long', text: `あ,い\r\n${'か'.repeat(2100)},く\r\n`, reason: 'lineTooLong', line: 2},
  ];
  for (const c of cases) {
    const bytes = c.name === 'too-long' ? utf8.encode(c.text) : Buffer.from(c.text, 'utf8');
    assert.throws(() => sv.loadDictionary(bytes, {name: `${c.name}.dic`}), (e) => {
      assert.ok(e instanceof Sorivant.SorivantError, c.name);
      assert.equal(e.reason, c.reason, c.name);
      assert.equal(e.line, c.line, c.name);
      assert.equal(e.file, `${c.name}.dic`);
      assert.ok(e.message.startsWith(`辞書ファイル「${c.name}.dic」の ${c.line} 行目: `), e.message);
      return true;
    });
  }
  const huge = new Uint8Array(sv.maxDictionaryBytes + 1).fill(0x41);
  assert.throws(() => sv.loadDictionary(huge, {name: 'huge.dic'}),
                (e) => e.reason === 'tooLarge' && e.line === 0 && e.message.startsWith('辞書ファイル「huge.dic」: '));
});

test('the row limit and the dialect cut hold as the desktop program loads them', () => {
  assert.equal(sv.loadDictionary(utf8.encode(lines(10000)), {name: 'full.dic'}).rows, 10000);
  const cut = sv.loadDictionary(utf8.encode(`あ,${'一二三四五六七八九十'.repeat(2)}超える\r\nい,短い,カンマ`), {name: 'cut.dic'});
  assert.deepEqual(cut.cutLines, [1]);
  assert.equal(cut.row(1).dialect, '一二三四五六七八九十'.repeat(2));
  assert.equal(cut.row(2).dialect, '短い,カンマ');  // the last line needs no line end
  assert.equal(cut.convert('あい'), '一二三四五六七八九十一二三四五六七八九十短い,カンマ');
  assert.equal(sv.loadDictionary(new Uint8Array(0), {name: 'empty.dic'}).convert('ありがとう'), 'ありがとう');
  const damaged = sv.loadDictionary(Buffer.from([0x82, 0xa0, 0x2c, 0x82, 0xa2, 0x0d, 0x0a, 0x81, 0x20, 0x2c, 0x78]),
                                    {name: 'damaged.dic'});
  assert.deepEqual(damaged.damagedLines, [{line: 2, firstBadByte: 8}]);
  assert.equal(damaged.damagedLineWords, '2 行目 (8 バイト目)');
  assert.equal(damaged.encodingWords, 'Shift_JIS (コードページ 932)');
});

test('every UTF-16 unit comes back as it went in', () => {
  const odd = '\ufeff明日は晴れるから\ud800 \udfff\u0000晴れるから\ud83d\ude00' + 'あ'.repeat(40);
  assert.equal(hiroshima.convert(odd), odd.replaceAll('晴れるから', '晴れるけぇ'));
  assert.equal(sv.decodeFile(Buffer.from('\ufeffい\u0000い', 'utf16le')).text, 'い\u0000い');
});

test('a long text converts in blocks exactly as it does whole', () => {
  const sentence = '明日は晴れるから、洗濯をしよう。雨が降っているけど行かないといけない。';
  const withLineEnds = Array.from({length: 40000}, (_, i) => sentence + (i % 3 ? '\r\n' : '\n')).join('');
  const withoutLineEnds = sentence.repeat(40000);
  for (const text of [withLineEnds, withoutLineEnds]) {
    assert.ok(text.length > Sorivant.blockSize);
    assert.equal(hiroshima.convert(text), hiroshima._convert(text));
  }
});

// Files in each encoding the command line reads, given back in the same one.
const kFiles = [
  {name: 'Shift_JIS', bytes: Buffer.concat([Buffer.from([0x96, 0xbe, 0x93, 0xfa, 0x82, 0xcd, 0x90, 0xb0, 0x82, 0xea,
                                                         0x82, 0xe9, 0x82, 0xa9, 0x82, 0xe7]),
                                            // ≒ as NEC's 0x8790 rather than Windows' own 0x81E0
                                            Buffer.from([0x87, 0x90, 0x0d, 0x0a])]),
   decode: (b) => sjis.decode(b), encoding: 'Shift_JIS'},
  {name: 'UTF-8 BOM', bytes: Buffer.from('\ufeff明日は晴れるから\nいいよ\n', 'utf8'),
   decode: (b) => new TextDecoder('utf-8', {ignoreBOM: true}).decode(b), encoding: 'UTF-8 (BOM)'},
  {name: 'UTF-16LE BOM', bytes: Buffer.from('\ufeff明日は晴れるから\r\nいいよ', 'utf16le'),
   decode: (b) => new TextDecoder('utf-16le', {ignoreBOM: true}).decode(b), encoding: 'UTF-16LE (BOM)'},
  {name: 'UTF-16BE BOM', bytes: Buffer.from('\ufeff明日は晴れるから\rいいよ', 'utf16le').swap16(),
   decode: (b) => new TextDecoder('utf-16be', {ignoreBOM: true}).decode(b), encoding: 'UTF-16BE (BOM)'},
];

test('file bytes come back converted in their own encoding, line ends and codes', () => {
  for (const f of kFiles) {
    const r = hiroshima.convertBytes(f.bytes);
    assert.equal(r.status, 'ok', f.name);
    assert.equal(r.encoding, f.encoding, f.name);
    const input = f.decode(f.bytes);
    const output = f.decode(r.bytes);
    assert.equal(output, hiroshima.convert(input), f.name);
    assert.notEqual(output, input, f.name);
    assert.deepEqual(Array.from(r.bytes.subarray(0, 2)), Array.from(f.bytes.subarray(0, 2)), f.name);
  }
  const sjisOut = hiroshima.convertBytes(kFiles[0].bytes).bytes;
  assert.deepEqual(Array.from(sjisOut.subarray(sjisOut.length - 4)), [0x87, 0x90, 0x0d, 0x0a]);
});

test('bytes fed in any cuts give the same output as fed whole', () => {
  for (const f of kFiles) {
    const whole = hiroshima.convertBytes(f.bytes).bytes;
    for (const step of [1, 2, 3, 5]) {
      const c = hiroshima.openFileConverter();
      const parts = [];
      for (let at = 0; at < f.bytes.length; at += step) parts.push(...c.feed(f.bytes.subarray(at, at + step)));
      parts.push(...c.finish());
      assert.deepEqual(parts, Array.from(whole), `${f.name} in steps of ${step}`);
    }
  }
});

test('an undecodable byte stops the conversion after the text before it', () => {
  const bytes = Buffer.concat([Buffer.from('明日は晴れるから\r\n', 'utf8'), Buffer.from([0xff]),
                               Buffer.from('いいよ', 'utf8')]);
  const r = hiroshima.convertBytes(bytes);
  assert.equal(r.status, 'undecodable');
  assert.equal(r.badByte, Buffer.byteLength('明日は晴れるから\r\n') + 1);
  assert.equal(new TextDecoder().decode(r.bytes), hiroshima.convert('明日は晴れるから\r\n'));
  const forced = hiroshima.convertBytes(Buffer.from('明日は晴れるから', 'utf8'), {encoding: 'Shift_JIS'});
  assert.equal(forced.encoding, 'Shift_JIS');
});

test('each substitution is placed in the input and the output, with its row and source line', () => {
  const text = '今日は雨が降っている。\r\n明日は晴れるから、洗濯をしよう。';
  const out = hiroshima.convert(text);
  const subs = hiroshima.explain(text);
  assert.ok(subs.length >= 2);
  const rowMap = fs.readFileSync(path.join(source, 'data/広島弁.rows.tsv'), 'utf8').split('\n')
    .filter((l) => l && !l.startsWith('#')).map((l) => l.split('\t')[1]);
  let rebuilt = '';
  let at = 0;
  for (const s of subs) {
    assert.equal(text.slice(s.start, s.end), s.source);
    assert.equal(out.slice(s.outStart, s.outEnd), s.dialect);
    assert.equal(s.origin, rowMap[s.row - 1]);
    rebuilt += text.slice(at, s.start) + s.dialect;
    at = s.end;
  }
  assert.equal(rebuilt + text.slice(at), out);
  assert.equal(subs[subs.length - 1].line, 2);
  const own = sv.loadDictionary(utf8.encode('晴れる,晴れる\r\n'), {name: 'own.dic'});
  assert.equal(own.setRowMap('# ROW\tSOURCE\n1\tx.tsv:1\t\t\n2\tx.tsv:2\t\t\n'), false);
  assert.equal(own.explain('晴れる')[0].origin, '');
});

test('running out of memory reaches JavaScript as an Error with a reason, never a bare number', async () => {
  const small = await Sorivant.create(require(process.env.SORIVANT_SMALL_MODULE));
  const dic = small.loadDictionary(dicBytes('広島弁.dic'), {name: '広島弁.dic'});
  let refused = 0;
  for (let n = 1 << 16; n <= 1 << 24; n *= 2) {
    const text = '明日は晴れるから'.repeat(n / 8);
    for (const run of [() => dic.convert(text), () => dic.markNumbers(text), () => dic.convertBytes(utf8.encode(text))]) {
      try {
        run();
      } catch (e) {
        assert.ok(e instanceof Error, `a ${typeof e} was thrown`);
        assert.equal(e.reason, 'outOfMemory');
        assert.equal(e.message, 'メモリが足りません。');
        refused++;
      }
    }
  }
  assert.ok(refused > 0);
  // Past the API's own check: the module's failure object, and the module
  // still works after it.
  let failed = 0;
  for (let n = 1 << 20; n <= 3 << 20; n += 1 << 19) {
    const marks = dic._d.mark('明日は晴れるから'.repeat(n / 8));
    if (marks.failure) {
      assert.equal(marks.failure, 'outOfMemory');
      failed++;
    }
  }
  assert.ok(failed > 0);
  assert.equal(dic.convert('明日は晴れるから'), '明日は晴れるけぇ');
});

#!/usr/bin/env node
// Reads the list of calls between the WebAssembly programs and their pages
// (src/kit/web/page_boundary.h) and
//   - writes the Emscripten library that carries the game's page calls to the page
//     (Module.cagePage.METHOD), converting each parameter by its kind;
//   - checks that the game page's kit calls (PAGE_CALLS_JS) define every listed method;
//   - checks that every page module (the further files) calls only listed exports, with as many
//     arguments as the list gives them.
// Any mismatch is an error naming the file and the call, and the build stops.
// Usage: write_boundary.mjs LIST LIBRARY_OUT PAGE_CALLS_JS PAGE_MODULE...
import {readFileSync, writeFileSync} from 'node:fs';
import path from 'node:path';

const [listFile, libraryOut, pageCallsFile, ...pageModules] = process.argv.slice(2);
if (!pageCallsFile) {
  console.error('usage: write_boundary.mjs LIST LIBRARY_OUT PAGE_CALLS_JS PAGE_MODULE...');
  process.exit(2);
}

const problems = [];

// The list's macro text (between its clang-format marks) with comments and line continuations
// gone.
const listSource = readFileSync(listFile, 'utf8');
const listStart = listSource.indexOf('// clang-format off');
const listEnd = listSource.indexOf('// clang-format on');
if (listStart < 0 || listEnd < listStart) {
  console.error(`write_boundary.mjs: ${listFile} has no list between clang-format off and on`);
  process.exit(1);
}
const listText = listSource.slice(listStart, listEnd)
    .replace(/\/\/.*$/gm, '')
    .replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\\\n/g, ' ');

// The entries `kind(...)` in the list's macro text, each as its top-level arguments.
function entries(kind) {
  const found = [];
  const start = new RegExp(`\\b${kind}\\(`, 'g');
  for (let match; (match = start.exec(listText));) {
    let depth = 1;
    let at = start.lastIndex;
    const args = [''];
    for (; depth > 0 && at < listText.length; ++at) {
      const c = listText[at];
      if (c === '(') ++depth;
      if (c === ')') --depth;
      if (depth === 0) break;
      if (c === ',' && depth === 1) args.push('');
      else args[args.length - 1] += c;
    }
    const trimmed = args.map((arg) => arg.trim());
    // The macro's own definition line names its parameters, not an entry.
    if (trimmed.length > 1 && trimmed[0] !== kind) found.push(trimmed);
  }
  return found;
}

// "(INT(a), SIZE_OUT(w, h))" -> [{kind: 'INT', names: ['a']}, {kind: 'SIZE_OUT', names: [...]}]
function parameters(text) {
  const inner = text.replace(/^\(|\)$/g, '').trim();
  if (!inner) return [];
  return [...inner.matchAll(/(\w+)\(([^)]*)\)/g)]
      .map(([, kind, names]) => ({kind, names: names.split(',').map((name) => name.trim())}));
}

// How each kind crosses into the page: the page method's argument, and what the glue does with
// the method's answer (null: returned as it is).
const kinds = {
  INT: {cNames: 1, arg: (n) => n},
  REAL: {cNames: 1, arg: (n) => n},
  COLOR: {cNames: 1, arg: (n) => n},
  TEXT: {cNames: 1, arg: (n) => `UTF8ToString(${n})`},
  KEYS_OUT: {cNames: 1, arg: (n) => `HEAP8.subarray(${n}, ${n} + 256)`},
  PADS_OUT: {cNames: 1, arg: (n, count) => `HEAP32.subarray(${n} >> 2, (${n} >> 2) + ${count} * 3)`},
  SIZE_OUT: {
    cNames: 2, arg: null,
    answer: (w, h) => `if (!answer) return 0;\n` +
        `      HEAP32[${w} >> 2] = answer.width;\n      HEAP32[${h} >> 2] = answer.height;\n` +
        `      return 1;`,
  },
  BYTES_OUT: {
    cNames: 1, arg: null,
    answer: (n) => `if (!answer) return -1;\n` +
        `      const copy = _malloc(Math.max(1, answer.length));\n` +
        `      HEAPU8.set(answer, copy);\n      HEAP32[${n} >> 2] = copy;\n` +
        `      return answer.length;`,
  },
};

const calls = entries('PAGE_CALL').map(([waits, ret, name, params, method]) => {
  if (waits !== 'WAITS' && waits !== 'NOW') {
    problems.push(`${listFile}: cageweb_${name} neither WAITS nor NOW but "${waits}"`);
  }
  const parsed = parameters(params);
  for (const param of parsed) {
    if (!kinds[param.kind]) problems.push(`${listFile}: cageweb_${name}: unknown kind ${param.kind}`);
  }
  return {waits: waits === 'WAITS', ret, name: 'cageweb_' + name, params: parsed, method};
});
if (calls.length === 0) problems.push(`${listFile}: no PAGE_CALL entries`);

function glueFor(call) {
  const cParams = call.params.flatMap((param) => param.names.slice(0, kinds[param.kind]?.cNames));
  const args = call.params.filter((param) => kinds[param.kind]?.arg)
      .map((param) => kinds[param.kind].arg(...param.names));
  const out = call.params.find((param) => kinds[param.kind]?.answer);
  const invoke = `Module['cagePage'].${call.method}(${args.join(', ')})`;
  let body;
  if (call.waits && out) {
    body = `return Asyncify.handleAsync(async () => {\n      const answer = await ${invoke};\n      ` +
        `${kinds[out.kind].answer(...out.names)}\n    });`;
  } else if (call.waits) {
    // A value returned at once wakes the game at once: Asyncify suspends nothing.
    body = `return Asyncify.handleSleep((wakeUp) => {\n      const result = ${invoke};\n      ` +
        `if (result instanceof Promise) result.then(wakeUp);\n      else wakeUp(result);\n    });`;
  } else if (out) {
    body = `const answer = ${invoke};\n    ${kinds[out.kind].answer(...out.names).replace(/\n {6}/g, '\n    ')}`;
  } else {
    body = call.ret === 'void' ? `${invoke};` : `return ${invoke};`;
  }
  return `  ${call.name}: function(${cParams.join(', ')}) {\n    ${body}\n  },`;
}

writeFileSync(libraryOut,
              `// Written by web/tools/write_boundary.mjs from ${path.basename(listFile)}: do not edit.\n` +
              '// The game\'s calls into the page (Module.cagePage, web/game/kit_calls.js).\n' +
              'mergeInto(LibraryManager.library, {\n' + calls.map(glueFor).join('\n') + '\n});\n');

// The page's side: every listed method defined on the object of kit calls.
const pageCalls = readFileSync(pageCallsFile, 'utf8');
for (const call of calls) {
  const defined = new RegExp(`^\\s*(async\\s+)?${call.method}\\s*(\\(|:|,)`, 'm');
  if (!defined.test(pageCalls)) {
    problems.push(`${pageCallsFile}: no method ${call.method} for ${call.name} (page_boundary.h)`);
  }
}

// The exports: each page module calls only listed ones, with their numbers of arguments.
const exported = new Map();
for (const kind of ['GAME_ENTRY', 'GAME_EXPORT', 'EDITOR_EXPORT']) {
  for (const [, name, params] of entries(kind)) {
    const inner = params.replace(/^\(|\)$/g, '').trim();
    exported.set(name, inner ? inner.split(',').length : 0);
  }
}
for (const module of pageModules) {
  const text = readFileSync(module, 'utf8');
  const counted = [];
  // runtime._name(a, b) and ccall('name', returns, [types], [args])
  for (const match of text.matchAll(/\._((?:cageweb|editor)_\w+)\(([^()]*)\)/g)) {
    const args = match[2].trim();
    counted.push([match[1], args ? args.split(',').length : 0]);
  }
  for (const match of text.matchAll(/ccall\(\s*'(\w+)'\s*,\s*'?\w*'?\s*,\s*\[([^\]]*)\]/g)) {
    const types = match[2].trim();
    counted.push([match[1], types ? types.split(',').length : 0]);
  }
  for (const [name, count] of counted) {
    if (!exported.has(name)) {
      problems.push(`${module}: calls ${name}, which page_boundary.h does not list as exported`);
    } else if (exported.get(name) !== count) {
      problems.push(`${module}: calls ${name} with ${count} arguments; page_boundary.h gives it ` +
                    `${exported.get(name)}`);
    }
  }
}

if (problems.length > 0) {
  for (const problem of problems) console.error('write_boundary.mjs: ' + problem);
  process.exit(1);
}

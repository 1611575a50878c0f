#!/usr/bin/env node
// Runs the game's facts program (src/editor/game_facts.cpp, built for node) and writes what it
// prints as JSON_OUT, for the site's build, and as MODULE_OUT, an ES module the editor's page
// imports (`gameFacts`).
// Usage: write_game_facts.mjs FACTS_PROGRAM JSON_OUT MODULE_OUT
import {execFileSync} from 'node:child_process';
import {writeFileSync} from 'node:fs';

const [program, jsonOut, moduleOut] = process.argv.slice(2);
if (!moduleOut) {
  console.error('usage: write_game_facts.mjs FACTS_PROGRAM JSON_OUT MODULE_OUT');
  process.exit(2);
}
const printed = execFileSync(process.execPath, [program], {encoding: 'utf8'});
let facts;
try {
  facts = JSON.parse(printed);
} catch (error) {
  console.error(`write_game_facts.mjs: ${program} printed no JSON (${error.message}):\n${printed}`);
  process.exit(1);
}
writeFileSync(jsonOut, JSON.stringify(facts, null, 1) + '\n');
writeFileSync(moduleOut, '// Written by web/tools/write_game_facts.mjs from the game\'s own code: ' +
              'do not edit.\nexport const gameFacts = ' + JSON.stringify(facts, null, 1) + ';\n');

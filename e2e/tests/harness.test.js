// The harness reads CI as the shell scripts and ctest fixtures do: set and
// not "", "0" or "false" makes the run strict, so a missing host fails.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { strictRun } from '../lib/harness.js';

test('CI makes the run strict unless empty, 0 or false', () => {
  const saved = process.env.CI;
  try {
    for (const [ci, strict] of [[undefined, false], ['', false], ['0', false], ['false', false],
      ['true', true], ['1', true], ['yes', true]]) {
      if (ci === undefined) delete process.env.CI;
      else process.env.CI = ci;
      assert.equal(strictRun(), strict, `CI=${ci}`);
    }
  } finally {
    if (saved === undefined) delete process.env.CI;
    else process.env.CI = saved;
  }
});

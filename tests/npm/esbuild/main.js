// SPDX-License-Identifier: GPL-3.0-or-later
// A page that starts the engine as an app would; the browser test
// (tests/npm/apps.test.mjs) drives it through window.engine.
import Brix from 'brix';

const status = document.getElementById('status');
window.engine = Brix();
window.engine.then(() => {
  status.textContent = 'Engine ready';
}, (error) => {
  status.textContent = error.message;
});

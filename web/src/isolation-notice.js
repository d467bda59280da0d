// SPDX-License-Identifier: GPL-3.0-or-later
// Why the engine cannot start on a page that is not cross-origin isolated,
// and what the host must send, in words on the page.
export function explainIsolation(reason, engineMessage) {
  const notice = document.getElementById('isolation-error');
  notice.hidden = false;
  notice.innerHTML = `
    <p><strong>The engine cannot start here: this page is not cross-origin isolated.</strong>
    The engine thinks on several threads that share memory (<code>SharedArrayBuffer</code>), and a
    browser gives shared memory only to an isolated page. The host must send these two headers with
    the page and its files:</p>
    <p><code>Cross-Origin-Opener-Policy: same-origin</code><br><code>Cross-Origin-Embedder-Policy: require-corp</code></p>
    <p>Where the host cannot, the page isolates itself through its own service worker, but here
    <span class="reason"></span>. You can still move the pieces for both sides and copy the game.</p>
    <p class="engine-message"></p>`;
  notice.querySelector('.reason').textContent = reason || 'the page is still not isolated';
  notice.querySelector('.engine-message').textContent = engineMessage ? `The engine said: ${engineMessage}` : '';
}

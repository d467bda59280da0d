// SPDX-License-Identifier: GPL-3.0-or-later
// The dev server sends the two headers that give the page the engine's
// threads; the build needs nothing from this file.
const headers = {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'};
export default {server: {headers}};

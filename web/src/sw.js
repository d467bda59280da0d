// SPDX-License-Identifier: GPL-3.0-or-later
// The page's service worker. The engine's threads need shared memory, which a
// browser gives only to a cross-origin isolated page; many static hosts cannot
// send the two headers that isolate it, so this worker adds them to the
// site's own responses. It also keeps the whole site, so that the page (and
// the app installed from it) opens and plays without a network: every file
// fetched is kept, the network first and the copy when there is none; and once
// a page is open it asks for the rest of the site's files (the build lists
// them below, web/sw-files.cmake), so that what the page loads only later, or
// on another visit, is there offline too.
'use strict';

const SITE_FILES = []; // written by the build
const SITE_VERSION = 'unbuilt';

const PREFIX = 'brix-web-';
const CACHE = PREFIX + SITE_VERSION;

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

function isolated(response) {
  if (response.status === 0) return response; // opaque: cannot be changed
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

async function respond(request) {
  const cache = await caches.open(CACHE);
  let response;
  try {
    response = await fetch(request);
    if (response.ok) await cache.put(request, response.clone());
  } catch (error) {
    // This version's copy, or else an older version's, which is better than none.
    response = await caches.match(request, {ignoreSearch: true});
    if (!response) throw error;
  }
  return isolated(response);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  event.respondWith(respond(request));
});

// Fetches the site's files this version's cache lacks; once it holds them
// all, the caches of older versions go. A file that fails now is fetched on
// the next visit. Runs once at a time.
async function keepSite() {
  const cache = await caches.open(CACHE);
  const results = await Promise.all(SITE_FILES.map(async (file) => {
    if (await cache.match(file)) return true;
    try {
      const response = await fetch(file, {cache: 'no-cache'});
      if (!response.ok) return false;
      await cache.put(file, response);
      return true;
    } catch {
      return false;
    }
  }));
  if (results.includes(false)) return;
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE).map((name) => caches.delete(name)));
}

let keeping = null;
self.addEventListener('message', (event) => {
  if (event.data !== 'keep-site') return;
  keeping ??= keepSite().finally(() => {
    keeping = null;
  });
  event.waitUntil(keeping);
});

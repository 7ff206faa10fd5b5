// The game on another device, through the leaderboard server: the transfer
// code, the server's game when it is further along than the page's, and the
// game as a file (a download out, a file chosen in). main.js makes one with
// the requests and the core it already has.
(() => {
  'use strict';

  const GAME_FILE = 'blockrise-game.txt';
  const CODE = /^[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{8}$/;

  // The ticket of the log's seed (none for a seed of the page's own) and its events.
  function stageOf(log) {
    const end = log.indexOf('\n');
    if (end < 0) return null;
    try {
      const header = JSON.parse(log.slice(0, end));
      if (typeof header.ticket !== 'string' || !header.ticket) return null;
      const events = log.slice(end + 1).split('\n').length - 1;
      return { ticket: header.ticket, events };
    } catch {
      return null;
    }
  }

  function create({ request, postJson, storedPlayer, keepPlayer, answer, core, log }) {
    const bearer = (p) => ({ headers: { Authorization: `Bearer ${p.token}` } });

    // The server's game, offered to the player; never put in place unasked.
    function offerHeld(p) {
      return request('/backup', bearer(p))
        .then(({ status, body }) => {
          if (status === 200 && body && typeof body.log === 'string' && body.log) {
            answer(() => core().gameAhead(body.log, Number.isInteger(body.turns) ? body.turns : 0));
          }
        })
        .catch((e) => console.warn(`Game services: no game from the server (${e.message})`));
    }

    // Whether the server holds the page's game further along; when so, it is offered.
    function ahead(p) {
      const stage = stageOf(log() || '');
      if (!p || !stage) return Promise.resolve(false);
      return postJson('/backup/stage', stage, p.token)
        .then(({ status, body }) => {
          const further = status === 200 && body !== null && body.ahead === true;
          if (further) offerHeld(p);
          return further;
        })
        .catch(() => false);
    }

    // A refusal of a submission whose game the server holds further along.
    function refused(p, body) {
      if (body && body.reason === 'behind') offerHeld(p);
    }

    function makeCode() {
      const p = storedPlayer();
      const told = (code, error) => answer(() => core().transferCode(code, error));
      if (!p) {
        Promise.resolve().then(() => told('', 'Play online once first: this device has no player yet.'));
        return;
      }
      postJson('/transfers', {}, p.token)
        .then(({ status, body }) => {
          if (status === 201 && body && typeof body.code === 'string' && CODE.test(body.code)) told(body.code, '');
          else told('', 'The server could not make a code. Try again later.');
        })
        .catch(() => told('', 'The server is not answering. Try again later.'));
    }

    function redeemCode(code) {
      const said = (ok, error, game) => answer(() => core().codeRedeemed(ok, error, game ? game.log : '', game ? game.turns : 0));
      postJson('/transfers/redeem', { code })
        .then(({ status, body }) => {
          const player = status === 200 && body && ['id', 'displayName', 'token'].every((k) => typeof body[k] === 'string' && body[k]);
          if (!player) {
            const error = status === 429 ? 'Too many wrong codes. Try again later.'
              : status === 404 || status === 422 ? 'That code is wrong, used or expired.'
                : 'The server is not answering. Try again later.';
            return said(0, error, null);
          }
          keepPlayer({ id: body.id, displayName: body.displayName, token: body.token });
          const held = body.backup && typeof body.backup.log === 'string' && body.backup.log
            ? { log: body.backup.log, turns: Number.isInteger(body.backup.turns) ? body.backup.turns : 0 }
            : null;
          return said(1, '', held);
        })
        .catch(() => said(0, 'The server is not answering. Try again later.', null));
    }

    // The core's file of the game, handed to the player as a download.
    function download(text) {
      const url = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
      const a = document.createElement('a');
      a.href = url;
      a.download = GAME_FILE;
      document.body.append(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 1000);
    }

    // A file the player chose, given to the core as the game's file and loaded.
    function chooseFile() {
      const input = document.getElementById('game-file');
      input.value = '';
      input.onchange = () => {
        const file = input.files && input.files[0];
        if (!file) return;
        file.text().then((text) => answer(() => {
          core().putFile(GAME_FILE, text);
          core().press('btn_import');
        }));
      };
      input.click();
    }

    return { services: { makeCode, redeemCode }, ahead, refused, download, chooseFile };
  }

  window.BlockriseTransfer = { create, GAME_FILE };
})();

// The daily run's online side: today's seed as the leaderboard server hands
// it out, a finished run kept in localStorage until the server has answered
// it (so a run finished offline goes when the page is next online), today's
// board and the day before's, and the result shared through the share sheet
// or, without one, the clipboard. main.js makes one with the requests it
// already has.
(() => {
  'use strict';

  const WAITING_KEY = 'blockrise-daily-waiting';
  const DAY = /^\d{4}-\d{2}-\d{2}$/;
  const SEED = /^[0-9a-f]{16}$/;
  const TICKET = /^[A-Za-z0-9_-]{1,511}$/;
  // A day's run that no server handed out: played, never sent.
  const STAND_IN = 'scripted';
  // A day's best runs, as the window shows them; the player's own comes after
  // them when it ranks below.
  const BOARD_ROWS = 5;
  // Five rows of names of up to 24 letters come well under this.
  const BOARD_BYTES = 8 * 1024;
  const MAX_NAME = 96;

  // As the window's scripted daily: FNV-1a of the date, fixed for a day.
  function standInSeed(date) {
    let h = 14695981039346656037n;
    for (const c of date) h = BigInt.asUintN(64, (h ^ BigInt(c.charCodeAt(0))) * 1099511628211n);
    return h.toString(16).padStart(16, '0');
  }

  function seedOf(b) {
    const ok = b && typeof b.date === 'string' && DAY.test(b.date) && typeof b.seed === 'string'
      && SEED.test(b.seed) && typeof b.ticket === 'string' && TICKET.test(b.ticket)
      && Number.isInteger(b.streak) && b.streak >= 0;
    if (!ok) return null;
    const played = b.played === true;
    // The next day's run counted from the answer, so the entry's wait runs down.
    const next = Number.isSafeInteger(b.nextInSeconds) && b.nextInSeconds >= 0 ? b.nextInSeconds : 0;
    // The streak once today's run is in, as the result shows it.
    return {
      date: b.date, seed: b.seed, ticket: b.ticket, streak: played ? b.streak : b.streak + 1, played,
      nextAt: Date.now() + next * 1000,
    };
  }

  function dayBefore(date) {
    const [y, m, d] = date.split('-').map(Number);
    return new Date(Date.UTC(y, m - 1, d - 1)).toISOString().slice(0, 10);
  }

  // A line of a board as the core takes it; null for one that is not.
  function rowOf(e, id) {
    const ok = e !== null && typeof e === 'object' && Number.isSafeInteger(e.rank) && e.rank >= 1
      && Number.isSafeInteger(e.score) && e.score >= 0 && typeof e.displayName === 'string'
      && e.displayName.length > 0 && e.displayName.length <= MAX_NAME;
    return ok ? { rank: e.rank, player: e.displayName, score: e.score, mine: id !== '' && e.id === id } : null;
  }

  // `date` is the page's ?date= (or null): the day of the stand-in run when
  // no server answers; `there()` whether one does.
  // `boardsAnswered(text)` hands the boards to the core.
  function create({ request, postJson, storedPlayer, forgetPlayer, lost, there, date, boardsAnswered }) {
    let today = null;
    let asking = false;
    let sending = false;

    function waiting() {
      try {
        const w = JSON.parse(localStorage.getItem(WAITING_KEY));
        const ok = w && typeof w.player === 'string' && typeof w.date === 'string' && DAY.test(w.date)
          && Number.isInteger(w.score) && typeof w.log === 'string';
        return ok ? w : null;
      } catch {
        return null;
      }
    }

    function drop() {
      localStorage.removeItem(WAITING_KEY);
    }

    // No answer, a 429 or a 5xx keeps the run; any other answer is final.
    function send() {
      const p = storedPlayer();
      const w = waiting();
      if (!p || !w || w.player !== p.id || sending) return;
      sending = true;
      postJson(`/daily/${w.date}/scores`, { score: w.score, log: w.log }, p.token)
        .then(({ status, body }) => {
          if (status === 429 || status >= 500) {
            console.warn(`Daily: the run of ${w.date} waits (status ${status})`);
            return;
          }
          drop();
          if (status === 401) forgetPlayer();
          if (status !== 200 || !body || body.accepted !== true) {
            console.warn(`Daily: the run of ${w.date} was not taken (status ${status})`);
            return;
          }
          if (today && today.date === w.date && Number.isInteger(body.streak)) {
            today = { ...today, streak: body.streak, played: true };
          }
        })
        .catch((e) => lost('take the daily run', e))
        .finally(() => {
          sending = false;
        });
    }

    // A day's best runs, and the player's own when below them; a line that
    // is not one is left out, a board that is not there has none.
    async function boardOf(day, id) {
      const route = `/daily/${day}`;
      const top = await request(`${route}/top?limit=${BOARD_ROWS}`, { maxBytes: BOARD_BYTES });
      const entries = top.status === 200 && top.body && Array.isArray(top.body.entries) ? top.body.entries : [];
      const rows = entries.slice(0, BOARD_ROWS).map((e) => (typeof e?.id === 'string' ? rowOf(e, id) : null))
        .filter((r) => r !== null);
      if (id && !rows.some((r) => r.mine)) {
        const mine = await request(`${route}/players/${encodeURIComponent(id)}`, { maxBytes: BOARD_BYTES });
        const row = mine.status === 200 ? rowOf({ ...mine.body, id }, id) : null;
        if (row) rows.push(row);
      }
      return { date: day, rows };
    }

    // Today's seed for the stored player, then the run that waits.
    function refresh() {
      const p = storedPlayer();
      if (!p || asking) return;
      asking = true;
      request('/daily', { headers: { Authorization: `Bearer ${p.token}` } })
        .then(({ status, body }) => {
          if (status === 401) forgetPlayer();
          today = status === 200 ? seedOf(body) : null;
          if (!today) console.warn(`Daily: no run for today (status ${status})`);
          send();
        })
        .catch((e) => {
          today = null;
          lost('hand out the daily', e);
        })
        .finally(() => {
          asking = false;
        });
    }

    const services = {
      dailySeed() {
        if (there()) {
          if (!today) return '';
          const { nextAt, ...seed } = today;
          return JSON.stringify({ ...seed, nextInSeconds: Math.max(0, Math.ceil((nextAt - Date.now()) / 1000)) });
        }
        if (!date) return '';
        return JSON.stringify({ date, seed: standInSeed(date), ticket: STAND_IN, streak: 1, played: false });
      },
      submitDaily(day, score, log) {
        const p = storedPlayer();
        if (!p || !today || today.date !== day) {
          console.warn(`Daily: the run of ${day} is not one the server handed out; it stays unsent`);
          return;
        }
        // The first finished run waits; one finished later that day is practice.
        if (waiting()) return send();
        try {
          localStorage.setItem(WAITING_KEY, JSON.stringify({ player: p.id, date: day, score, log }));
        } catch (e) {
          console.warn(`Daily: the run cannot be kept (${e.message}); it is sent once`);
          return postJson(`/daily/${day}/scores`, { score, log }, p.token).catch((err) => lost('take the daily run', err));
        }
        return send();
      },
      // Today's board and the day before's, always answered (none without
      // today's seed or a server), never from inside the core's call.
      dailyBoards() {
        const p = storedPlayer();
        const day = there() && today ? today.date : null;
        const boards = day ? Promise.all([day, dayBefore(day)].map((d) => boardOf(d, p ? p.id : ''))) : Promise.resolve([]);
        boards
          .catch((e) => {
            lost('show the daily board', e);
            return [];
          })
          .then((b) => boardsAnswered(JSON.stringify(b)));
      },
    };

    return { services, refresh, send };
  }

  // The share sheet, or the clipboard when there is none or it is refused
  // (a player's own cancel copies nothing).
  function share(title, body) {
    const copy = () => navigator.clipboard.writeText(body);
    const done = navigator.share
      ? navigator.share({ title, text: body }).catch((e) => {
        if (e.name === 'AbortError' || !navigator.clipboard) throw e;
        return copy();
      })
      : copy();
    return done.catch((e) => console.warn(`Share: ${e.message}`));
  }

  window.BlockriseDaily = { create, share };
})();

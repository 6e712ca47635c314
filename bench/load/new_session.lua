-- wrk script: new sessions only. Every request is a GET of "/" with no
-- cookie, and the session it starts is never used again.
--
--   wrk -t4 -c64 -d10s -s bench/load/new_session.lua http://127.0.0.1:PORT/ [-- PER_THREAD]
--
-- A server keeps at most 50,000 sessions and refuses more (503) until the
-- first ones time out, so each thread stops once it has started PER_THREAD
-- sessions (12,000 unless given), and the rate is taken over the time that
-- took, not over wrk's whole duration.

local ffi = require("ffi")
ffi.cdef [[
  typedef struct { long tv_sec; long tv_nsec; } mardelle_timespec;
  int clock_gettime(int clock, mardelle_timespec *ts);
]]
local ts = ffi.new("mardelle_timespec")
local function now()
  ffi.C.clock_gettime(1, ts) -- CLOCK_MONOTONIC
  return tonumber(ts.tv_sec) + tonumber(ts.tv_nsec) / 1e9
end

wrk.method = "GET"
wrk.path = "/"
wrk.headers["Cookie"] = nil

local quota = 12000
local threads = {}

-- Read back by done() through thread:get.
started, failed, first, last = 0, 0, 0, 0

function setup(thread)
  threads[#threads + 1] = thread
end

function init(args)
  quota = tonumber(args[1]) or quota
end

function response(status, headers, body)
  if first == 0 then first = now() end
  if status == 200 and body:find('action="/EXEC/', 1, true) then
    started = started + 1
  else
    failed = failed + 1
  end
  last = now()
  if started >= quota then wrk.thread:stop() end
end

function done(summary, latency, requests)
  local started, failed, first, last = 0, 0, math.huge, 0
  for _, thread in ipairs(threads) do
    started = started + thread:get("started")
    failed = failed + thread:get("failed")
    first = math.min(first, thread:get("first"))
    last = math.max(last, thread:get("last"))
  end
  local seconds = last - first
  io.write(string.format("sessions started %d, failed %d, in %.2f s: %.0f new sessions/s\n",
    started, failed, seconds, seconds > 0 and started / seconds or 0))
end

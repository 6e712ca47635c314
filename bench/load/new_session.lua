-- wrk script: new sessions only. Every request is a GET of "/" with no
-- cookie, and the session it starts is never used again.
--
--   wrk -t4 -c64 -d10s -s bench/load/new_session.lua http://127.0.0.1:PORT/

wrk.method = "GET"
wrk.path = "/"
wrk.headers["Cookie"] = nil

-- Read back by done() through thread:get.
started, failed = 0, 0

function response(status, headers, body)
  if status == 200 and body:find('action="/EXEC/', 1, true) then
    started = started + 1
  else
    failed = failed + 1
  end
end

local threads = {}

function setup(thread)
  threads[#threads + 1] = thread
end

function done(summary, latency, requests)
  local started, failed = 0, 0
  for _, thread in ipairs(threads) do
    started = started + thread:get("started")
    failed = failed + thread:get("failed")
  end
  io.write(string.format("sessions started %d, failed %d\n", started, failed))
end

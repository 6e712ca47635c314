-- wrk script: post-backs of live sessions on the example's book list.
--
--   wrk -t4 -c64 -d10s -s bench/load/postback.lua http://127.0.0.1:PORT/ [-- USER PASS]
--
-- Every session starts with a GET of "/", follows the Welcome page's ToLogin
-- link, signs in (reader/reader unless given) and then posts NextPage and
-- PriorPage in turn, each time with the __token and __seq of the page it got
-- last. wrk has no per-connection hook, so a thread keeps as many sessions as
-- it has connections and gives whichever connection asks next a session that
-- has no request in flight; a session is never used by two requests at once,
-- so its __seq is always current. A post the server finds out of date comes
-- back with the resync warning and is counted as stale.

local user, pass = "reader", "reader"
local ready = {}    -- session URLs with no request in flight
local sessions = {} -- session URL -> { token, seq, title, n }

-- Read back by done() through thread:get.
started, signed_in, postbacks, stale, failed = 0, 0, 0, 0, 0

function init(args)
  if args[1] then user = args[1] end
  if args[2] then pass = args[2] end
end

-- The request line and headers of a post, put together by hand: wrk.format
-- builds a table and formats every header anew, which costs the load
-- generator more than the rest of the script.
local function post(url, body)
  return "POST " .. url .. " HTTP/1.1\r\nHost: " .. wrk.headers["Host"] ..
    "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " .. #body .. "\r\n\r\n" .. body
end

function request()
  local url = table.remove(ready)
  if not url then
    started = started + 1
    return wrk.format("GET", "/")
  end
  local s = sessions[url]
  local body = "__token=" .. s.token .. "&__seq=" .. s.seq .. "&__eventarg=&__focus="
  if s.title == "Sign in" then
    body = body .. "&__event=SignIn&User=" .. user .. "&Pass=" .. pass
  elseif s.title == "Books" then
    s.n = s.n + 1
    body = body .. (s.n % 2 == 1 and "&__event=NextPage" or "&__event=PriorPage")
  else
    body = body .. "&__event=ToLogin"
  end
  return post(url, body)
end

-- The value that follows `marker` up to the next quote, searched from `from`
-- with plain finds (the form's address and fields come early in the page, and
-- pattern matching costs the load generator more than the server's answer).
local function after(body, marker, from)
  local i = body:find(marker, from, true)
  if not i then return nil, from end
  local first = i + #marker
  local last = body:find('"', first, true)
  if not last then return nil, from end
  return body:sub(first, last - 1), last
end

function response(status, headers, body)
  local at, title, url, token, seq = 1, nil, nil, nil, nil
  local open = body:find("<title>", 1, true)
  if open then
    local close = body:find("</title>", open, true)
    if close then title, at = body:sub(open + 7, close - 1), close end
  end
  url, at = after(body, 'action="', at)
  token, at = after(body, 'name="__token" value="', at)
  seq, at = after(body, 'name="__seq" value="', at)
  if status ~= 200 or not (url and token and seq) then
    -- An error or an ended session: a new one takes its place.
    failed = failed + 1
    return
  end
  if body:find("was out of date", at, true) then stale = stale + 1 end
  local s = sessions[url]
  if not s then
    s = { n = 0 }
    sessions[url] = s
  end
  if title == "Books" then
    if s.title == "Books" then postbacks = postbacks + 1 else signed_in = signed_in + 1 end
  end
  s.token, s.seq, s.title = token, seq, title
  ready[#ready + 1] = url
end

local threads = {}

function setup(thread)
  threads[#threads + 1] = thread
end

function done(summary, latency, requests)
  local t = { started = 0, signed_in = 0, postbacks = 0, stale = 0, failed = 0 }
  for _, thread in ipairs(threads) do
    for k in pairs(t) do t[k] = t[k] + thread:get(k) end
  end
  io.write(string.format("sessions %d, signed in %d, list post-backs %d, stale %d, failed %d\n",
    t.started, t.signed_in, t.postbacks, t.stale, t.failed))
end

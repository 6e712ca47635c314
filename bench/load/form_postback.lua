-- wrk script: post-backs of live sessions on a data-entry form (a site that
-- starts on Form100 or Form400, see make_form_pages.cpp).
--
--   wrk -t4 -c64 -d10s -s bench/load/form_postback.lua http://127.0.0.1:PORT/ [-- EDITS]
--
-- Every session starts with a GET of "/" and then posts the whole form as a
-- browser does (every edit's value, the combo box, the check box) with a
-- click of Save, each time with the __token and __seq of the page it got
-- last. As in postback.lua, a session never has two requests in flight.
-- Each post types into two edits: "Value 001" becomes "Typed 001" (the same
-- length, so every answer has the size of the page nginx serves), in the
-- first 100 edits from the top down and then back up.

local edits = 100
local tails = {}    -- everything after __seq's value, with 2k edits typed into
local steps = 0     -- the largest k
local ready = {}    -- session URLs with no request in flight
local sessions = {} -- session URL -> { token, seq, k, up }

-- Read back by done() through thread:get.
started, postbacks, stale, failed = 0, 0, 0, 0

function init(args)
  edits = tonumber(args[1]) or edits
  steps = math.min(50, math.floor(edits / 2))
  for k = 0, steps do
    local parts = { "&__event=Save&__eventarg=&__focus=" }
    for i = 1, edits do
      parts[#parts + 1] = string.format("&F%03d=%s+%03d", i, i <= 2 * k and "Typed" or "Value", i)
    end
    parts[#parts + 1] = "&Country=2&Agree=on"
    tails[k] = table.concat(parts)
  end
end

function request()
  local url = table.remove(ready)
  if not url then
    started = started + 1
    return wrk.format("GET", "/")
  end
  local s = sessions[url]
  if s.up then
    if s.k == steps then s.up = false; s.k = s.k - 1 else s.k = s.k + 1 end
  else
    if s.k == 0 then s.up = true; s.k = 1 else s.k = s.k - 1 end
  end
  local body = "__token=" .. s.token .. "&__seq=" .. s.seq .. tails[s.k]
  return "POST " .. url .. " HTTP/1.1\r\nHost: " .. wrk.headers["Host"] ..
    "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " .. #body .. "\r\n\r\n" .. body
end

local function after(body, marker, from)
  local i = body:find(marker, from, true)
  if not i then return nil, from end
  local first = i + #marker
  local last = body:find('"', first, true)
  if not last then return nil, from end
  return body:sub(first, last - 1), last
end

function response(status, headers, body)
  local url, token, seq, at
  url, at = after(body, 'action="', 1)
  token, at = after(body, 'name="__token" value="', at)
  seq, at = after(body, 'name="__seq" value="', at)
  if status ~= 200 or not (url and token and seq) then
    failed = failed + 1
    return
  end
  local s = sessions[url]
  if s then
    postbacks = postbacks + 1
    if body:find("was out of date", at, true) then stale = stale + 1 end
  else
    s = { k = 0, up = false }
    sessions[url] = s
  end
  s.token, s.seq = token, seq
  ready[#ready + 1] = url
end

local threads = {}

function setup(thread)
  threads[#threads + 1] = thread
end

function done(summary, latency, requests)
  local t = { started = 0, postbacks = 0, stale = 0, failed = 0 }
  for _, thread in ipairs(threads) do
    for k in pairs(t) do t[k] = t[k] + thread:get(k) end
  end
  io.write(string.format("sessions %d, form post-backs %d, stale %d, failed %d\n",
    t.started, t.postbacks, t.stale, t.failed))
end

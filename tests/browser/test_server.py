#!/usr/bin/env python3
"""The browser tests' HTTP server, bound to 127.0.0.1 on a free port.

Prints the port on its first line of output, then serves until its standard
input closes. Pages:
  /plain.html     a page with a body
  /frames.html    a page with one iframe (/child.html)
  /agent          records the request's User-Agent; /last-agent answers it
  /secret.html    needs Basic credentials user:secret (a 401 challenge with
                  the realm "kestrova tests" otherwise)
  /guarded.html   the same with user:guarded and the realm "guarded"
  /unanswered.html the same with user:unanswered and the realm "unanswered"
  /popup.html     a page whose script opens a window
  /held.html      the start of a page at once, its end only after five
                  seconds (a load that is stopped meanwhile never sees it)
  /block.html     a white page with a green block (rgb 20,160,60) at 50,40,
                  60 by 50; a click on it calls blockClicked(x, y)
  /field.html     a text field at 10,10 that calls typed(text, length) as
                  it changes, in a page 2000 high that calls scrolled(true,
                  0) when it scrolls down
"""
import base64
import http.server
import sys
import threading
import time

PAGES = {
    "/plain.html": "<html><body><p>plain</p></body></html>",
    "/frames.html": '<html><body>main<iframe src="/child.html"></iframe></body></html>',
    "/child.html": "<html><body>child</body></html>",
    "/popup.html": "<html><body><script>window.opened = window.open('/plain.html') !== null;</script></body></html>",
    "/secret.html": "<html><body>secret</body></html>",
    "/block.html": '<html><body style="margin:0;background:#fff">'
                   '<div style="position:absolute;left:50px;top:40px;width:60px;height:50px;'
                   'background:rgb(20,160,60)" onclick="blockClicked(event.clientX, event.clientY)"></div>'
                   '</body></html>',
    "/field.html": '<html><body style="margin:0">'
                   '<input style="position:absolute;left:10px;top:10px;width:120px;height:24px" '
                   'oninput="typed(this.value, this.value.length)"><div style="height:2000px"></div>'
                   '<script>window.onscroll = function() { scrolled(window.scrollY > 0, 0); };</script>'
                   '</body></html>',
}
# The pages that need Basic credentials: their realm and user:password.
GUARDED = {
    "/secret.html": ("kestrova tests", b"user:secret"),
    "/guarded.html": ("guarded", b"user:guarded"),
    "/unanswered.html": ("unanswered", b"user:unanswered"),
}
last_agent = [""]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body, headers=()):
        data = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def hold_page(self):
        head = "<html><body><p id='start'>start</p>" + " " * 2048
        tail = "<p id='end'>end</p></body></html>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(head) + len(tail)))
        self.end_headers()
        try:
            self.wfile.write(head.encode("utf-8"))
            self.wfile.flush()
            time.sleep(5)
            self.wfile.write(tail.encode("utf-8"))
        except OSError:
            pass  # the browser stopped the load and closed the connection

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path == "/agent":
            last_agent[0] = self.headers.get("User-Agent", "")
            self.answer(200, "<html><body>agent</body></html>")
        elif path == "/last-agent":
            self.answer(200, last_agent[0])
        elif path in GUARDED:
            realm, pair = GUARDED[path]
            expected = "Basic " + base64.b64encode(pair).decode()
            if self.headers.get("Authorization") != expected:
                self.answer(401, "<html><body>denied</body></html>",
                            [("WWW-Authenticate", 'Basic realm="%s"' % realm)])
            else:
                self.answer(200, PAGES["/secret.html"])
        elif path == "/held.html":
            self.hold_page()
        elif path in PAGES:
            self.answer(200, PAGES[path])
        else:
            self.answer(404, "<html><body>missing</body></html>")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()

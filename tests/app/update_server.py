#!/usr/bin/env python3
"""A stand-in for the update server on 127.0.0.1, for the tests only.

usage: update_server.py CERT KEY MODE [BODY_FILE]
Prints the port it listens on, then serves until killed. MODE:
  serve    every GET answers 200 with the bytes BODY_FILE holds at that time
  silent   the connection is accepted and the request read; nothing is answered
  endless  a 200 reply whose body never ends
  to-http  a redirect to an http:// address of this server
"""
import http.server
import socketserver
import ssl
import sys
import time

cert, key, mode = sys.argv[1:4]
body_file = sys.argv[4] if len(sys.argv) > 4 else None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        if mode == "silent":
            time.sleep(3600)
        elif mode == "endless":
            self.send_response(200)
            self.send_header("Content-Type", "application/xml")
            self.end_headers()
            chunk = b"<?xml version=\"1.0\"?>" + b"x" * 8192
            while True:
                self.wfile.write(chunk)
        elif mode == "to-http":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d%s" % (self.server.server_port, self.path))
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            body = open(body_file, "rb").read() if body_file else b""
            self.send_response(200)
            self.send_header("Content-Type", "application/xml")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def server_bind(self):
        # Without the name lookup of the usual bind: there is no network.
        socketserver.TCPServer.server_bind(self)
        self.server_name, self.server_port = self.server_address


server = Server(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_port, flush=True)
server.serve_forever()

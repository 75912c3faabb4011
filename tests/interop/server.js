// The official Socket.IO server for the interop test. Usage: node server.js <port>
// Accepts the device token "good" on "/" and "/forklift", refuses any other in middleware.
// Reports on stdout, one line each; takes commands on stdin:
//   emit <namespace> <event>   send the event to every socket of the namespace
//   kick <namespace>           disconnect every socket of the namespace from the server side
"use strict";

const { createServer } = require("http");
const readline = require("readline");
const { Server } = require("socket.io");

const port = Number(process.argv[2]);
const http = createServer();
const io = new Server(http);

function report(line) {
  process.stdout.write(line + "\n");
}

for (const name of ["/", "/forklift"]) {
  const nsp = io.of(name);
  nsp.use((socket, next) => {
    if (socket.handshake.auth && socket.handshake.auth.deviceToken === "good") {
      next();
      return;
    }
    report(`rejected ${name}`);
    next(new Error("unauthorized"));
  });
  nsp.on("connection", (socket) => {
    report(`connected ${name} ${JSON.stringify(socket.handshake.auth)}`);
    socket.on("disconnect", (reason) => report(`disconnected ${name} ${reason}`));
  });
}

readline.createInterface({ input: process.stdin }).on("line", (line) => {
  const [command, name, event] = line.trim().split(/\s+/);
  if (command === "emit") io.of(name).emit(event, { id: "c1" });
  else if (command === "kick") io.of(name).disconnectSockets();
  report(`done ${line.trim()}`);
});

http.listen(port, "127.0.0.1", () => report("listening"));

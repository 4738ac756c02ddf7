// Project module of the UDP setup server library. The library's entry, exit
// and COM registration live here once the server is built; until then the
// library carries the UDP library's exported functions.

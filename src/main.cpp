// Command line, back-end choice and the start of the game.
int main() { return 0; }

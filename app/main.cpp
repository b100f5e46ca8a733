int main() { return 0; }  // replaced by the Qt host start-up

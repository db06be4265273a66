// Program entry of dorv-script; filled in with the facade.
int main() { return 0; }

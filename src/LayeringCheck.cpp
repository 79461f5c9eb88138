// Linked with one layer of the core whole: it builds only when that layer needs
// nothing from the layers above it.
int main()
{
    return 0;
}

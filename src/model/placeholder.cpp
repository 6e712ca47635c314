// replaced as the page model lands

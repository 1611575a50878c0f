// The page's side of `index.html#stage=CODE` (see stage_from_link.cpp).
mergeInto(LibraryManager.library, {
  cageweb_stage_code: function(longest) {
    // Another stage link in the address bar of this page starts the game afresh on it.
    addEventListener('hashchange', () => location.reload());
    const match = /^#(?:.*&)?stage=([^&]*)/.exec(location.hash);
    if (!match) return 0;
    const code = match[1].slice(0, longest + 1);
    const size = lengthBytesUTF8(code) + 1;
    const copy = _malloc(size);
    stringToUTF8(code, copy, size);
    return copy;
  },
  // A line at the top of the page, as text; it fades after a while. The game plays as ever.
  cageweb_say_link_damaged: function(why) {
    const notice = document.createElement('div');
    notice.id = 'stage-link-damaged';
    notice.setAttribute('role', 'alert');
    notice.style.cssText = 'position:fixed;left:0;right:0;top:0;padding:10px 16px;' +
        'background:#5a1d1d;color:#fff;font:15px sans-serif;text-align:center;z-index:2;' +
        'transition:opacity 1s;pointer-events:none';
    notice.textContent = 'This stage link is damaged (' + UTF8ToString(why) +
        '). Press Enter to choose one of the four stages instead.';
    document.body.appendChild(notice);
    setTimeout(() => { notice.style.opacity = '0'; }, 15000);
  },
});

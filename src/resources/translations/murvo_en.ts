<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>Settings…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>Formal Email</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>Business letter format</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>Casual Chat</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>Relaxed, conversational tone</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>Bullet Notes</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>Key points as a list</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>Instructions for AI coding assistants</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>Translate to English</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>Natural, fluent English</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>People</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>Brands / Products</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>Clients / Vendors</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>Tech / Expertise</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>Places</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>Recording…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>Typing…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>Processing…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>Error: </translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>Silent Input</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>Open </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>Quit </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>Check for Updates…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ Shortcut unavailable: </translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation> — fix it</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ Shortcut unavailable: “</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>” holds secure input; quit it and try again</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ Shortcut unavailable: a background app holds secure input; quit your browser and try again</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>Microphone</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>needed to record</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>Accessibility</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>needed for the shortcut and text insertion</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>Screen Recording</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>needed for screen context</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>Some permissions are missing</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>Open Settings</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>%1 characters in the past year</translation>
    </message>
    <message>
        <source>字</source>
        <translation>characters</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>No activity</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>Not signed in</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>Signed in</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>Sign In</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>Sign Out</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo User</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>Manage how you are signed in</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>Downloading v%1…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>Downloading the new version…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ Restart to Update to v%1</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ Restart to Finish Updating</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>Restarting…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>Checking for Updates…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>Update Ready</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 is ready. Restart to finish updating.</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>The installation did not finish. Please try again.</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>Downloading Update</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>Preparing Update…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 is ready to install. Restart to finish.</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>You&apos;re Up to Date</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 is the latest version.</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>Couldn&apos;t Check for Updates</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>Couldn&apos;t Finish the Update</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>Try Again</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>Version v%1 Is Ready</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>New Version Ready</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>Once downloaded, it restarts by itself while you&apos;re away</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>Restart to finish updating; it takes a few seconds</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>Restart Now</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>A New Version Is Available</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>Preparing update⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>The new version is ready. Restart to finish updating</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>Version %1 is no longer supported. Update to %2 to keep using Murvo Voice.</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>User</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>Sign In / Sign Up</translation>
    </message>
    <message>
        <source>快捷鍵防護</source>
        <translation>Hotkey Protection</translation>
    </message>
    <message>
        <source>安全輸入警示</source>
        <translation>Secure Input Alert</translation>
    </message>
    <message>
        <source>通知設定</source>
        <translation>Notification Settings</translation>
    </message>
    <message>
        <source>其他 App（如 1Password）佔用安全鍵盤輸入導致快捷鍵暫時失效時，Murvo Voice 會立即通知你，並在 menu bar 顯示紅點警示。</source>
        <translation>When another app (such as 1Password) holds secure keyboard input and the hotkey stops working for a while, Murvo Voice notifies you at once and shows a red dot in the menu bar.</translation>
    </message>
    <message>
        <source>想讓警示停留到手動關閉：通知設定中將 Murvo Voice 的提示樣式改為「持續」</source>
        <translation>To keep the alert until you close it: set Murvo Voice's alert style to &quot;Persistent&quot; in the notification settings</translation>
    </message>
    <message>
        <source>錄製快捷鍵</source>
        <translation>Record Shortcut</translation>
    </message>
    <message>
        <source>按一下開始、再按一下結束；按住說話，放開就出字</source>
        <translation>Press once to start and again to stop; or hold to talk and release to get the text</translation>
    </message>
    <message>
        <source>錄製中⋯</source>
        <translation>Recording⋯</translation>
    </message>
    <message>
        <source>自動檢測</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>授予權限</source>
        <translation>Grant Access</translation>
    </message>
    <message>
        <source>傳送匿名使用資料</source>
        <translation>Send Anonymous Usage Data</translation>
    </message>
    <message>
        <source>預設開啟。啟動時與每天約一次，傳送隨機裝置碼與 App 版本給 </source>
        <translation>On by default. At launch and about once a day, sends a random device code and the app version to </translation>
    </message>
    <message>
        <source>，只用來計算安裝數；不含帳號、用量或口述內容。可隨時關閉。</source>
        <translation>, only to count installs; no account, usage or dictated content. You can turn it off at any time.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>調整快捷鍵、麥克風與語音輸入的方式</source>
        <translation>Adjust the hotkey, the microphone and how voice input works</translation>
    </message>
    <message>
        <source>按鍵</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>錄音中切換模式快捷鍵</source>
        <translation>Mode Switch Keys While Recording</translation>
    </message>
    <message>
        <source>搭配數字鍵 1–9 切到對應模式，搭配 A 鍵回到自動配對</source>
        <translation>With 1–9 switches to that mode; with A goes back to automatic matching</translation>
    </message>
    <message>
        <source>語言與輸入</source>
        <translation>Language &amp; Input</translation>
    </message>
    <message>
        <source>辨識語言</source>
        <translation>Recognition Language</translation>
    </message>
    <message>
        <source>影響語音辨識與文字潤飾</source>
        <translation>Affects speech recognition and text polishing</translation>
    </message>
    <message>
        <source>選擇語音輸入使用的麥克風</source>
        <translation>Choose the microphone used for voice input</translation>
    </message>
    <message>
        <source>螢幕上下文</source>
        <translation>Screen Context</translation>
    </message>
    <message>
        <source>錄音時擷取螢幕文字，幫助 AI 理解你在討論什麼</source>
        <translation>Reads the text on screen while recording so the AI understands what you are talking about</translation>
    </message>
    <message>
        <source>麥克風待命</source>
        <translation>Microphone Standby</translation>
    </message>
    <message>
        <source>按快捷鍵前的聲音也收得到，第一個字不漏</source>
        <translation>Catches the sound before you press the hotkey, so no first word is lost</translation>
    </message>
    <message>
        <source>按下快捷鍵前的聲音也能收進來，第一個字不會被吃掉。待命時 Menu Bar 會一直顯示橘色麥克風圖示；聲音只暫存在記憶體最近 1 秒，不存檔也不上傳。藍牙耳機不待命，避免音樂變成單聲道低音質。</source>
        <translation>Sound from just before you press the hotkey is captured too, so the first word is never cut off. While on standby the menu bar always shows an orange microphone; only the last second of sound is kept in memory, never saved or uploaded. Bluetooth headsets are not kept on standby, so music does not drop to low-quality mono.</translation>
    </message>
    <message>
        <source>提示音效</source>
        <translation>Sound Effects</translation>
    </message>
    <message>
        <source>語音輸入開始和結束時播放提示音</source>
        <translation>Plays a sound when voice input starts and ends</translation>
    </message>
    <message>
        <source>語音輸入時系統音量</source>
        <translation>System Volume During Voice Input</translation>
    </message>
    <message>
        <source>主題</source>
        <translation>Appearance</translation>
    </message>
    <message>
        <source>錄音膠囊</source>
        <translation>Recording Capsule</translation>
    </message>
    <message>
        <source>常駐顯示麥克風名稱</source>
        <translation>Always Show Microphone Name</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前麥克風</source>
        <translation>Shows the current microphone above the capsule while recording</translation>
    </message>
    <message>
        <source>常駐顯示模式名稱</source>
        <translation>Always Show Mode Name</translation>
    </message>
    <message>
        <source>錄音時在膠囊上方常駐顯示目前模式，可點擊切換</source>
        <translation>Shows the current mode above the capsule while recording; click it to switch</translation>
    </message>
    <message>
        <source>系統</source>
        <translation>System</translation>
    </message>
    <message>
        <source>登入時啟動</source>
        <translation>Launch at Login</translation>
    </message>
    <message>
        <source>開機後自動在背景啟動 Murvo Voice</source>
        <translation>Starts Murvo Voice in the background after you log in</translation>
    </message>
    <message>
        <source>在 Dock 顯示</source>
        <translation>Show in Dock</translation>
    </message>
    <message>
        <source>關閉時 Murvo Voice 僅顯示在選單列</source>
        <translation>When off, Murvo Voice appears only in the menu bar</translation>
    </message>
    <message>
        <source>歷史紀錄</source>
        <translation>History</translation>
    </message>
    <message>
        <source>保存錄音到歷史紀錄</source>
        <translation>Keep Recordings in History</translation>
    </message>
    <message>
        <source>可在歷史紀錄中播放錄音和重新辨識，每段約 2-3 MB</source>
        <translation>Lets you play and re-recognize recordings in History; about 2–3 MB each</translation>
    </message>
    <message>
        <source>歷史紀錄保留</source>
        <translation>Keep History For</translation>
    </message>
    <message>
        <source>超過期限的紀錄與錄音檔將在啟動時自動刪除</source>
        <translation>Older records and recordings are deleted automatically at launch</translation>
    </message>
    <message>
        <source>%1 天</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>權限</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>輔助使用（文字插入）</source>
        <translation>Accessibility (Text Insertion)</translation>
    </message>
    <message>
        <source>螢幕錄製（螢幕上下文）</source>
        <translation>Screen Recording (Screen Context)</translation>
    </message>
    <message>
        <source>無修飾鍵</source>
        <translation>No Modifier</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>通知未開啟，收不到即刻警示</source>
        <translation>Notifications are off, so alerts cannot reach you</translation>
    </message>
    <message>
        <source>其他 App 佔用安全輸入、快捷鍵失效時立即通知你</source>
        <translation>Notifies you at once when another app holds secure input and the hotkey stops working</translation>
    </message>
    <message>
        <source>不調整</source>
        <translation>Unchanged</translation>
    </message>
    <message>
        <source>維持原本的音量</source>
        <translation>Keeps the volume as it is</translation>
    </message>
    <message>
        <source>低音量</source>
        <translation>Lower Volume</translation>
    </message>
    <message>
        <source>錄音時把音量調低，結束後還原</source>
        <translation>Turns the volume down while recording and restores it afterwards</translation>
    </message>
    <message>
        <source>靜音</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>錄音時靜音，結束後還原</source>
        <translation>Mutes while recording and restores afterwards</translation>
    </message>
    <message>
        <source>淺色</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>深色</source>
        <translation>Dark</translation>
    </message>
</context>
</TS>
